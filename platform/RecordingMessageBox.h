#pragma once

#include "platform/MessageBox.h"

#include <deque>
#include <vector>

namespace Lumra {

// Keeps every box shown and answers with the scripted answers in order, then
// as the null box does.
class cRecordingMessageBox : public cSystemMessageBox {
public:
    struct Shown {
        std::u16string text;
        std::u16string caption;
        int buttons;
    };

    int Show(std::u16string_view text, std::u16string_view caption, int buttons) override;

    void QueueAnswer(int answer) { m_answers.push_back(answer); }
    const std::vector<Shown>& ShownBoxes() const { return m_shown; }

private:
    std::deque<int> m_answers;
    std::vector<Shown> m_shown;
};

} // namespace Lumra
