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

// Hands every box to a recording box that outlives it: for a platform whose
// user deletes the boxes it is given.
class cForwardingMessageBox : public cSystemMessageBox {
public:
    explicit cForwardingMessageBox(cRecordingMessageBox& to) : m_to(to) {}
    int Show(std::u16string_view text, std::u16string_view caption, int buttons) override
    {
        return m_to.Show(text, caption, buttons);
    }

private:
    cRecordingMessageBox& m_to;
};

} // namespace Lumra
