#pragma once
// How a step that can fail tells how it went: done, or why not, in words a message can quote. Every
// step of the program that can fail returns one, so no failure is lost on the way up and every caller
// reads it the same way. A step that hands something back when it succeeds returns OutcomeOf<T>.
#include <QString>
#include <utility>

namespace vantrel {

struct [[nodiscard]] Outcome {
    bool ok = false;
    QString message;  // when not ok: why, as the step's own header gives its form; empty when ok

    static Outcome success() { return {true, {}}; }
    static Outcome failure(QString why) { return {false, std::move(why)}; }
};

template <typename T> struct [[nodiscard]] OutcomeOf : Outcome {
    T value{};  // when ok: what the step hands back

    static OutcomeOf success(T value)
    {
        OutcomeOf r;
        r.ok = true;
        r.value = std::move(value);
        return r;
    }
    static OutcomeOf failure(QString why)
    {
        OutcomeOf r;
        r.message = std::move(why);
        return r;
    }
};

}  // namespace vantrel
