#pragma once
#include <string>

// The fixture of the unused-functions check: Dead and Forgotten are named by no code, the rest are.
int Dead(int x);
int CalledByModule(int x);
int CalledByTest();
int CalledByMacro(int x);
#define TWICE(x) CalledByMacro(x) * 2
int CalledInItsOwnFile(int x);
int Entry(int x);

class Widget {
public:
    Widget() = default;
    explicit Widget(int size) : FSize(size) {}
    virtual ~Widget() = default;
    int Size() const { return FSize; }
    int Forgotten() const { return FSize + 1; }
    virtual void Paint();
    void (*Handler)(int) = nullptr;
    static void OnEvent(int);                      // assigned as a handler, never called by name
    std::string Name() const { return "widget"; }  // "Forgotten()" in a text is not a use

private:
    int FSize = 0;
};
