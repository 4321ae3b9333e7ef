#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/object/Component.h"

namespace duelgate {

class Button;
class Label;

/// The small dialog in which a phone's social service asks its owner something: which of its accounts to sign in with,
/// or whether to share. It is the built-in template "SocialDialog", laid over everything, and answers once: with the
/// index of the choice, or nothing for its cancel button, or when it goes away unanswered.
///
/// Fields: `title`, `choices` (the row that each choice copies), `cancel`.
class SocialDialog : public Component {
public:
    using Answer = std::function<void(std::optional<int> choice)>;

    /// Without the template (a program with no interface) it answers nothing at once.
    static void Ask(std::string title, std::vector<std::string> choices, Answer answer);

    void Describe(Fields& fields) override;

protected:
    void OnDestroy() override;

private:
    void Fill(std::string titleWords, const std::vector<std::string>& choiceWords, Answer onAnswer);
    void Finish(std::optional<int> choice);

    Ref<Label> title;
    Ref<Button> choice;
    Ref<Button> cancel;
    Answer answer;
};

}  // namespace duelgate
