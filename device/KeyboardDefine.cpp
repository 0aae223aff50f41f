#include "device/KeyboardDefine.h"

void CKeyboardDefine::clearDefinitions()
{
    for (auto& definition : table_) {
        definition.reset();
    }
}
