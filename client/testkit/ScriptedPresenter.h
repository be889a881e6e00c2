#pragma once

#include "client/core/MessagePrompt.h"

#include <string>
#include <vector>

namespace Lumra::TestKit {

// The manager's message box: records each text and answers with the script.
struct ScriptedPresenter final : cMessagePrompt {
    std::int32_t Ask(std::u16string_view text, std::int32_t kind) override
    {
        shown.emplace_back(text);
        kinds.push_back(kind);
        return answer;
    }
    std::vector<std::u16string> shown;
    std::vector<int> kinds;
    int answer = 0;
};

} // namespace Lumra::TestKit
