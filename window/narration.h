#pragma once
// What a screen reader says for the drill window, so that a child who cannot
// see it hears what a sighted child reads, at the moment it matters. A view
// calls said() after every input and has the text spoken (it never includes
// the clock, which speaks only when asked); it gives each number box its
// description before the box takes the focus.
//
// Once a language is chosen, its button is hidden and the focus moves on by
// the window's own rule (to the first arrow, behind where the panel was): the
// focus is left there, so that nothing of the window's behaviour changes, and
// the choice of mode that has appeared is announced instead.
#include "window/sottrazione.h"

#include <string>
#include <vector>

class Narration {
public:
    explicit Narration(const sottrazione& w);

    // What appeared since the last call, in reading order: the choice of mode
    // once a language is chosen, a subtraction the computer sets, the line
    // about a right answer, the remark
    // about a wrong one or the result, the counts after a check, and in child
    // mode each prompt beside a number box as it appears, also the one that
    // comes back when a number is refused.
    std::vector<std::string> after();
    // The same, as one text to speak: the lines joined by ". " ("" for none).
    std::string said();

    // The subtraction the answer box belongs to ("17 − 5", with the minus
    // sign that speech reads as a word), or nothing.
    std::string description(const forms::TextBox& box) const;

    // The date, the time of day and the working time, on request.
    std::string clock() const;

private:
    struct Seen {
        bool modeShown = false;
        std::string mode, exercise, right, remark, questions, mistakes, prompt1, prompt2;
    };
    Seen now() const;

    const sottrazione& w_;
    Seen seen_;
};
