#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// A JSON object as the system builds request envelopes and reads replies: members keep the order in
// which they were added, text is UTF-8 and is written with its characters as they are (not as \u escapes).
class TJSONObject {
public:
    TJSONObject();
    TJSONObject(const TJSONObject& other);
    TJSONObject& operator=(const TJSONObject& other);
    TJSONObject(TJSONObject&& other) noexcept;
    TJSONObject& operator=(TJSONObject&& other) noexcept;
    ~TJSONObject();

    // Adds a member, or replaces the value of a member of that name in its place.
    TJSONObject& AddPair(const std::string& name, const std::string& value);
    TJSONObject& AddPair(const std::string& name, const char* value);
    TJSONObject& AddPair(const std::string& name, double value);
    TJSONObject& AddPair(const std::string& name, std::int64_t value);
    TJSONObject& AddPair(const std::string& name, int value) { return AddPair(name, static_cast<std::int64_t>(value)); }
    TJSONObject& AddPair(const std::string& name, const TJSONObject& value);
    TJSONObject& AddPairNull(const std::string& name);

    int Count() const;
    bool Has(const std::string& name) const;
    // A member's value as text: a string without its quotes, any other value as JSON text; nullopt when
    // the object has no such member.
    std::optional<std::string> Value(const std::string& name) const;

    // The object as JSON text; text that is not valid UTF-8 is written with replacement characters.
    std::string ToString() const;

    // The object held by `text`; nullptr when the text is not JSON or holds something other than an object.
    static std::unique_ptr<TJSONObject> ParseJSONValue(std::string_view text);

private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
};
