#include "platform/demo/demo.h"

int Dead(int x) {
    return x;
}
int CalledByModule(int x) {
    return x + 1;
}
int CalledByTest() {
    return 2;
}
int CalledByMacro(int x) {
    return x;
}
int CalledInItsOwnFile(int x) {
    return x * 3;
}
int Entry(int x) {
    return CalledInItsOwnFile(x);
}
void Widget::Paint() {}
void Widget::OnEvent(int) {}
