#include "platform/demo/demo.h"

int TestIt() {
    return CalledByTest();
}
