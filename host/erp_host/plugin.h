#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/hostapi/exports.h"

namespace host {

// A plug-in library loaded with dlopen: its table of entry points, found by name or by ordinal.
class Plugin {
public:
    // Loads the library (which runs its start block); raises std::runtime_error naming the file.
    explicit Plugin(const std::string& path);
    // Hands the library a null presenter and unloads it.
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    const std::string& Path() const { return FPath; }
    const std::vector<LibraryExport>& Exports() const { return FExports; }
    // nullptr when the library has no such entry point.
    void* Find(const std::string& name) const;
    void* Find(int ordinal) const;
    template <class F>
    F Get(const std::string& name) const {
        void* p = Find(name);
        if (!p) throw std::runtime_error(FPath + " has no entry point " + name);
        return reinterpret_cast<F>(p);
    }
    void SetPresenter(hostapi::Presenter* presenter);
    // An export the library makes by name only (not in its table), or nullptr.
    void* Symbol(const char* name) const;

private:
    std::string FPath;
    void* FHandle = nullptr;
    std::vector<LibraryExport> FExports;
    SetHostPresenterFn FSetPresenter = nullptr;
};

// Where the libraries are: beside the running program, else where the build put them.
std::string PluginPath(const std::string& file_name);

// The end of a command's use of a library: its LibExit, unless a KeepLibrariesStarted scope lives. A library
// stays mapped for the whole process and cannot start again once released, so the host's main window, which
// runs one command after another, keeps each library started until it closes.
void Release(Plugin& plugin);

// While it lives, Release leaves the libraries started; at its end each library released meanwhile has
// its LibExit.
class KeepLibrariesStarted {
public:
    KeepLibrariesStarted();
    ~KeepLibrariesStarted();
    KeepLibrariesStarted(const KeepLibrariesStarted&) = delete;
    KeepLibrariesStarted& operator=(const KeepLibrariesStarted&) = delete;
};

}  // namespace host
