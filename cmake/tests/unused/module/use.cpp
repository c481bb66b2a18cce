#include "platform/demo/demo.h"

int Use() {
    Widget w(3);
    w.Handler = &Widget::OnEvent;
    w.Paint();
    return CalledByModule(w.Size()) + TWICE(1) + Entry(2) + int(w.Name().size());
}
