#pragma once

#include "client/core/MessagePrompt.h"

#include <deque>
#include <string>
#include <vector>

namespace Lumra::TestKit {

// The manager's message box: records each text and answers from the script,
// then with `answer` once the script runs out.
struct ScriptedPresenter final : cMessagePrompt {
    explicit ScriptedPresenter(int fallback = 0) : answer(fallback) {}

    std::int32_t Ask(std::u16string_view text, std::int32_t kind) override
    {
        shown.emplace_back(text);
        kinds.push_back(kind);
        if (answers.empty()) {
            return answer;
        }
        const int next = answers.front();
        answers.pop_front();
        return next;
    }
    std::vector<std::u16string> shown;
    std::vector<int> kinds;
    std::deque<int> answers;
    int answer = 0;
};

} // namespace Lumra::TestKit
