#pragma once
// The life of a loaded library: started by its constructor, released by LibExit, and whatever LibExit
// did not release freed when it is unloaded. Each library compiles its own copy, so the state is its own.

#include <cstdio>
#include <exception>
#include <string>

#include "framework/U_Biblioteca.h"
#include "platform/hostapi/exports.h"
#include "platform/os/shell.h"
#include "platform/rtl/exceptions.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/presenter.h"
#include "platform/vcl/user_actions.h"

namespace deliverables {

struct LibraryState {
    bool Started = false;
    bool Exited = false;
    std::string StartFailure;
};

inline LibraryState& State() {
    static LibraryState state;
    return state;
}

// Runs the start block. A failure must not bring the host down while it loads the library: it is kept
// and reported by the first entry point the host calls.
template <class F>
void Start(const char* library, F start_block) {
    try {
        start_block();
        State().Started = true;
    } catch (const std::exception& e) {
        State().StartFailure = e.what();
        std::fprintf(stderr, "%s: the start block failed: %s\n", library, e.what());
    } catch (...) {
        State().StartFailure = "unknown failure";
        std::fprintf(stderr, "%s: the start block failed\n", library);
    }
}

// The parameters DBSync took, one line per call of line; nothing is thrown across.
inline void TellReceivedParameters(ReceivedParameterFn line, void* context) {
    try {
        for (const std::string& l : ParametrosRecebidos()) line(context, l.c_str());
    } catch (...) {
    }
}

// The host's presenter answers the library's forms, and opens the files the library hands to the program
// of their type (its copy of the opener), so the host decides whether a program starts.
inline void InstallHostPresenter(hostapi::Presenter* presenter) {
    vcl::SetPresenter(presenter);
    if (presenter)
        os::SetProgramOpener([presenter](const std::string& path) { presenter->OpenWithProgram(path); });
    else
        os::SetProgramOpener({});
}

inline void CheckStarted(const char* library) {
    if (!State().Started) throw Exception(std::string(library) + " did not start: " + State().StartFailure);
    if (State().Exited) throw Exception(std::string(library) + " was already released by LibExit");
}

template <class F>
void Exit(const char* library, F lib_exit) {
    if (!State().Started || State().Exited) return;
    State().Exited = true;
    try {
        lib_exit();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: LibExit failed: %s\n", library, e.what());
    } catch (...) {
        std::fprintf(stderr, "%s: LibExit failed\n", library);
    }
}

// The host's message loop's act on a form shown not modal; how many forms the library shows afterwards.
inline int PerformAct(const char* library, std::uint64_t form, const hostapi::UserAct* act) {
    try {
        CheckStarted(library);
        return vcl::PerformShownFormAct(form, act ? *act : hostapi::UserAct{});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", library, e.what());
    } catch (...) {
        std::fprintf(stderr, "%s: an act failed\n", library);
    }
    return 0;
}

// At unload, while every static object of the library still exists: LibExit's work if the host never
// called it, then what the application object still owns (F_PesquisaGlobal5Report, forms left open).
template <class F>
void Stop(F lib_exit) {
    try {
        if (State().Started && !State().Exited) {
            State().Exited = true;
            lib_exit();
        }
        vcl::SetPresenter(nullptr);
        vcl::ResetApplication();
    } catch (...) {
        // Nothing can be reported while the library goes away.
    }
}

}  // namespace deliverables
