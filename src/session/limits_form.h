#pragma once
// The Limits dialog's fields for one measuring function, as the user typed them, and the rule that
// makes limits of them or says why not; the dialog only shows the fields and the refusal.
#include "session/alarm_limits.h"

#include <QString>

namespace vantrel {

struct LimitsForm {
    QString high;
    QString low;
    QString hysteresis;
    bool stopRun = false;
    QString program;
    QString arguments;  // one argument a line

    friend bool operator==(const LimitsForm &, const LimitsForm &) = default;
};

// The fields that show `limits` again: each limit as it was typed, the arguments one a line.
LimitsForm limitsForm(const FunctionLimits &limits);

// The limits of the fields, refused with the message the user sees: a text that is not a number, the
// refusals of makeFunctionLimits, and arguments without a program. The program is taken as typed bar
// blanks at its ends; every line of the arguments is one argument, blanks kept, an empty line an empty
// argument, but empty lines at the end are dropped (a Return too many is no argument).
// Fields that still show `before` give `before` itself: a command read from the file keeps an argument
// the fields cannot hold (a line end in it, an empty one at the end) until the user edits it.
OutcomeOf<FunctionLimits> limitsFromForm(const LimitsForm &form, const FunctionLimits &before = {});

// "DC voltage", "Resistance": the measuring function as the dialog and the Alarms window name it.
QString limitFunctionName(FuncIndex function);

}  // namespace vantrel
