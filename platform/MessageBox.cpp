/*
 * Answers message boxes without showing them: the recording box uses its queued answers first,
 * then the null box's fixed choice.
 */
#include "platform/MessageBox.h"

#include "platform/RecordingMessageBox.h"

namespace Lumra {

int cNullMessageBox::Show(std::u16string_view, std::u16string_view, int buttons)
{
    return buttons == kMBYesNo ? kIDYes : kIDOk;
}

int cRecordingMessageBox::Show(std::u16string_view text, std::u16string_view caption, int buttons)
{
    // The views are copied into strings, so the record does not depend on the caller's text.
    m_shown.push_back({std::u16string(text), std::u16string(caption), buttons});
    if (m_answers.empty()) {
        return cNullMessageBox().Show(text, caption, buttons);
    }
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

} // namespace Lumra
