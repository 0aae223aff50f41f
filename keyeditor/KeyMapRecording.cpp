// Recording from the live keyboard in the key settings dialog: the record
// buttons (104, 107, 207, 302), the key events of the keyboard hook, the
// delay style of a macro (203, 210) and clicks on the record rows.
//
// Until recording is built, the record buttons do nothing and no key event
// is taken; a click on a record row selects it.
#include "keyeditor/KeyMapSettingsDialog.h"

namespace tr60 {

void CTR51DialogKeyMapSettings::recordClicked(int identifier)
{
    (void)identifier;
}

void CTR51DialogKeyMapSettings::keyEventPosted(std::uint32_t wParam, std::uint32_t lParam)
{
    (void)wParam;
    (void)lParam;
}

bool CTR51DialogKeyMapSettings::recordingRunning() const
{
    return false;
}

bool CTR51DialogKeyMapSettings::stopRecording()
{
    return recordingRunning();
}

void CTR51DialogKeyMapSettings::delayStyleClicked(int identifier)
{
    (void)identifier;
}

void CTR51DialogKeyMapSettings::recordRowClicked(const ListView& view, int row)
{
    ActionList& list = listOf(view);
    const long index = static_cast<long>(list.ViewStartAt) + row;
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return;
    list.select(static_cast<int>(index));
    refresh();
}

} // namespace tr60
