#include "app/Application.h"
#include "backlight/BkLightSettingsDialog.h"
#include "firmware/FirmwareUpdateDialog.h"
#include "keyeditor/KeyMapSettingsDialog.h"

int main(int argc, char** argv)
{
    tr60::DialogOpeners openers;
    openers.keySettings = [](const tr60::DialogContext& context, QWidget* parent) {
        (void)tr60::runKeyMapSettings(context, parent);
    };
    openers.backlight = tr60::openBacklightSettings;
    openers.firmware = tr60::openFirmwareUpdate;
    return tr60::runProgram(argc, argv, openers);
}
