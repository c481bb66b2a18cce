#include "platform/net/json.h"

#include <nlohmann/json.hpp>

struct TJSONObject::Impl {
    nlohmann::ordered_json Value = nlohmann::ordered_json::object();
};

TJSONObject::TJSONObject() : FImpl(std::make_unique<Impl>()) {}
TJSONObject::TJSONObject(const TJSONObject& other) : FImpl(std::make_unique<Impl>(*other.FImpl)) {}
TJSONObject& TJSONObject::operator=(const TJSONObject& other) {
    if (this != &other) *FImpl = *other.FImpl;
    return *this;
}
TJSONObject::TJSONObject(TJSONObject&& other) noexcept : FImpl(std::make_unique<Impl>()) {
    std::swap(FImpl, other.FImpl);
}
TJSONObject& TJSONObject::operator=(TJSONObject&& other) noexcept {
    std::swap(FImpl, other.FImpl);
    return *this;
}
TJSONObject::~TJSONObject() = default;

TJSONObject& TJSONObject::AddPair(const std::string& name, const std::string& value) {
    FImpl->Value[name] = value;
    return *this;
}
TJSONObject& TJSONObject::AddPair(const std::string& name, const char* value) {
    return AddPair(name, std::string(value ? value : ""));
}
TJSONObject& TJSONObject::AddPair(const std::string& name, double value) {
    FImpl->Value[name] = value;
    return *this;
}
TJSONObject& TJSONObject::AddPair(const std::string& name, std::int64_t value) {
    FImpl->Value[name] = value;
    return *this;
}
TJSONObject& TJSONObject::AddPair(const std::string& name, const TJSONObject& value) {
    FImpl->Value[name] = value.FImpl->Value;
    return *this;
}
TJSONObject& TJSONObject::AddPairNull(const std::string& name) {
    FImpl->Value[name] = nullptr;
    return *this;
}

int TJSONObject::Count() const {
    return static_cast<int>(FImpl->Value.size());
}

bool TJSONObject::Has(const std::string& name) const {
    return FImpl->Value.contains(name);
}

std::optional<std::string> TJSONObject::Value(const std::string& name) const {
    const auto found = FImpl->Value.find(name);
    if (found == FImpl->Value.end()) return std::nullopt;
    if (found->is_string()) return found->get<std::string>();
    return found->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string TJSONObject::ToString() const {
    return FImpl->Value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::unique_ptr<TJSONObject> TJSONObject::ParseJSONValue(std::string_view text) {
    auto parsed = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return nullptr;
    auto result = std::make_unique<TJSONObject>();
    result->FImpl->Value = std::move(parsed);
    return result;
}
