/*
 * Turns a script into a flat list of steps ready to send. Each line is split into tokens and
 * passed to the handler its first word names. Handlers for the function, prefix and annunciators
 * only change a display state carried from line to line; those that show readings encode a
 * snapshot of it into frame bytes at once, so a setting must stand above the readings it is meant
 * to affect. Repeats are unrolled by copying finished steps, and the first error ends parsing with
 * its line number.
 */
#include "scenario.h"

#include "meter/frame_encoder.h"
#include "meter/frame_search.h"

#include <QRegularExpression>
#include <QStringList>
#include <array>
#include <cmath>
#include <string_view>

namespace vantrel {

// Milliseconds round to the nearest slot: at 3 slots per second, 500 ms is 1.5 and gives 2, while
// 100 ms is 0.3 and would give 0 without the floor of 1.
int SimDuration::frames(double rate) const
{
    if (inFrames)
        return std::max(1, amount);
    return std::max(1, int(std::lround(amount * rate / 1000.0)));
}

namespace {

struct FunctionName {
    std::string_view name;
    std::uint8_t code;
};

// The meter's functions by the name a script uses; any code 0..25 may also be given as a number.
constexpr std::array<FunctionName, 15> kFunctions{{
    {"DCV", 0},
    {"ACV", 1},
    {"DCA", 2},
    {"ACA", 5},
    {"OHM", 8},
    {"CAP", 9},
    {"HZ", 10},
    {"DUTY", 13},
    {"PERIOD", 16},
    {"DIODE", 19},
    {"CONT", 20},
    {"HFE", 21},
    {"LOGIC", 22},
    {"DBM", 23},
    {"TEMP", 25},
}};
constexpr int kLastFunctionCode = 25;

struct PrefixName {
    std::string_view name;  // case matters: m is milli, M is mega
    UnitPrefix prefix;
};

constexpr std::array<PrefixName, 6> kPrefixes{{
    {"none", UnitPrefix::None},
    {"n", UnitPrefix::Nano},
    {"u", UnitPrefix::Micro},
    {"m", UnitPrefix::Milli},
    {"K", UnitPrefix::Kilo},
    {"M", UnitPrefix::Mega},
}};

// flag is a pointer to member, so flags() can set or clear whichever field the name picks without
// a branch for each. A new entry also needs its name in the message flags() gives.
struct FlagName {
    std::string_view name;
    bool MeterDisplay::*flag;
};

constexpr std::array<FlagName, 10> kFlags{{
    {"HOLD", &MeterDisplay::hold},
    {"AUTO", &MeterDisplay::autoRange},
    {"MIN", &MeterDisplay::min},
    {"MAX", &MeterDisplay::max},
    {"REL", &MeterDisplay::rel},
    {"BAT", &MeterDisplay::bat},
    {"DIODE", &MeterDisplay::diode},
    {"AC", &MeterDisplay::ac},
    {"BEEP", &MeterDisplay::beep},
    {"MINUS", &MeterDisplay::negative},
}};

bool sameName(std::string_view name, const QString &word)
{
    return word.compare(QLatin1StringView(name.data(), qsizetype(name.size())), Qt::CaseInsensitive) == 0;
}

struct Token {
    QString text;
    bool quoted = false;
};

// Words split at blanks; "..." keeps blanks (a message such as " OF "); # outside quotes ends the line.
bool tokenize(const QString &line, QList<Token> &out, QString &why)
{
    qsizetype i = 0;
    while (i < line.size()) {
        const QChar c = line.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == u'#') {
            break;
        } else if (c == u'"') {
            // Quotes have no escape, so the next one closes the token. Two quotes in a row give an
            // empty quoted token, not nothing.
            const qsizetype close = line.indexOf(u'"', i + 1);
            if (close < 0) {
                why = QStringLiteral("missing closing \"");
                return false;
            }
            out.append({line.mid(i + 1, close - i - 1), true});
            i = close + 1;
        } else {
            qsizetype j = i;
            // A word also ends at # or a quote, so 12#note gives 12. The outer loop has ruled
            // these out for the first character, so j moves on by at least one.
            while (j < line.size() && !line.at(j).isSpace() && line.at(j) != u'#' && line.at(j) != u'"')
                ++j;
            out.append({line.mid(i, j - i), false});
            i = j;
        }
    }
    return true;
}

// Both limits are included. out is written only on success, so a default held there survives a
// refusal.
bool parseCount(const QString &word, int low, int high, int &out)
{
    bool ok = false;
    const int n = word.toInt(&ok);
    if (!ok || n < low || n > high)
        return false;
    out = n;
    return true;
}

// "3s", "1.5s", "500ms", or a count followed by "frames"/"frame". Consumes one or two tokens.
bool parseDuration(const QList<Token> &t, qsizetype &i, SimDuration &out, QString &why)
{
    if (i >= t.size()) {
        why = QStringLiteral("a duration is missing (e.g. 3s, 500ms, 4 frames)");
        return false;
    }
    const QString word = t.at(i).text;
    static const QRegularExpression timeRe(QStringLiteral("^(\\d+(?:\\.\\d+)?)(ms|s)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto m = timeRe.match(word);
    if (m.hasMatch()) {
        const double value = m.captured(1).toDouble();
        const double ms = m.captured(2).compare(u"s", Qt::CaseInsensitive) == 0 ? value * 1000 : value;
        // Checked after scaling to milliseconds, so 0.0005s, which is 0.5 ms, is refused. The
        // upper limit of 86,400,000 ms also keeps the rounded value within int.
        if (ms < 1 || ms > 24.0 * 3600 * 1000) {
            why = QStringLiteral("duration \"%1\" is out of range").arg(word);
            return false;
        }
        // i moves only when a duration was read, by one here and by two for a count with its word,
        // so the caller can carry on from it.
        out = {int(std::lround(ms)), false};
        ++i;
        return true;
    }
    int n = 0;
    if (i + 1 < t.size() && parseCount(word, 1, 1000000, n)
        && (sameName("frames", t.at(i + 1).text) || sameName("frame", t.at(i + 1).text))) {
        out = {n, true};
        i += 2;
        return true;
    }
    why = QStringLiteral("\"%1\" is not a duration (e.g. 3s, 500ms, 4 frames)").arg(word);
    return false;
}

// Carries what lives from one line to the next. A failing handler may leave state half changed, as
// when a wrong name follows a good one after on; this does not matter because parseScenario()
// drops the parser at the first failure.
struct Parser {
    MeterDisplay state;
    Scenario scenario;
    struct OpenRepeat {
        int count;
        qsizetype firstStep;
        int line;
    };
    QList<OpenRepeat> repeats;
    int line = 0;
    QString why;

    bool fail(const QString &text)
    {
        why = text;
        return false;
    }

    // Stamps the line and holds the step cap for the handlers. The copies made by end() bypass it:
    // they keep the line they were parsed from, and end() checks the cap itself.
    bool addStep(ScenarioStep step)
    {
        if (scenario.steps.size() >= kMaxScenarioSteps)
            return fail(QStringLiteral("the scenario is longer than %1 steps").arg(kMaxScenarioSteps));
        step.line = line;
        scenario.steps.append(std::move(step));
        return true;
    }

    struct FrameFlaws {
        bool badChecksum = false;
        bool invalid = false;  // send it although the program's checks refuse it
    };

    // The options after a shown reading, in any order: for DUR, junk K, split N, badsum, invalid.
    bool frameOptions(const QList<Token> &t, qsizetype i, ScenarioStep &step, FrameFlaws &flaws, bool allowFor)
    {
        // An option given twice takes the later value. junk or split as the last word fails the
        // size test and is reported as unexpected.
        while (i < t.size()) {
            const QString word = t.at(i).text;
            if (allowFor && sameName("for", word)) {
                ++i;
                if (!parseDuration(t, i, step.hold, why))
                    return false;
            } else if (sameName("junk", word) && i + 1 < t.size()) {
                if (!parseCount(t.at(i + 1).text, 0, 64, step.junkBefore))
                    return fail(QStringLiteral("junk takes a byte count 0..64"));
                i += 2;
            } else if (sameName("split", word) && i + 1 < t.size()) {
                if (!parseCount(t.at(i + 1).text, 1, 8, step.splitAt))
                    return fail(QStringLiteral("split takes the bytes of the first write, 1..8"));
                i += 2;
            } else if (sameName("badsum", word)) {
                flaws.badChecksum = true;
                ++i;
            } else if (sameName("invalid", word)) {
                flaws.invalid = true;
                ++i;
            } else {
                return fail(QStringLiteral("unexpected \"%1\"").arg(word));
            }
        }
        return true;
    }

    bool encodeInto(ScenarioStep &step, const QString &digits, bool negative, bool message, FrameFlaws flaws)
    {
        // A copy, so that digits, message and this reading's sign do not leak into the next one.
        // The sign is or-ed with MINUS: with MINUS on, 5 is shown negative and -5 does not flip to
        // positive.
        MeterDisplay d = state;
        d.digits = digits;
        d.message = message;
        d.negative = state.negative || negative;
        const OutcomeOf<MeterFrame> encoded = encodeDisplay(d);
        if (!encoded.ok)
            return fail(QStringLiteral("cannot show \"%1\": %2").arg(digits, encoded.message));
        step.bytes = frameBytes(encoded.value);
        // A script that means to send a good frame is told at once when the program would drop it,
        // instead of leaving someone to wonder why the display never changes.
        MeterFrame kept;
        if (!flaws.invalid && !READ_FRAME(step.bytes, kept, kFrameLength).accepted)
            return fail(
                QStringLiteral("the program's frame checks refuse \"%1\" with this prefix and these annunciators "
                               "for function %2 (add \"invalid\" to send it anyway)")
                    .arg(digits)
                    .arg(state.function));
        // Done after the check, so the check judges the frame with its proper checksum and badsum
        // needs no invalid beside it. Adding one changes the byte whatever it holds, 0xFF wrapping
        // to 0x00.
        if (flaws.badChecksum)
            step.bytes[kFrameLength - 1] = char(step.bytes.at(kFrameLength - 1) + 1);
        return true;
    }

    bool func(const QList<Token> &t)
    {
        if (t.size() < 2 || t.size() > 3)
            return fail(QStringLiteral("func takes a function name or code 0..%1").arg(kLastFunctionCode));
        // -1 means that no name matched, and only then is the word tried as a number. TEMP and 25
        // end in the same code, so both accept a unit.
        int code = -1;
        for (const FunctionName &f : kFunctions) {
            if (sameName(f.name, t.at(1).text))
                code = f.code;
        }
        if (code < 0 && !parseCount(t.at(1).text, 0, kLastFunctionCode, code))
            return fail(QStringLiteral("unknown function \"%1\"").arg(t.at(1).text));
        state.function = std::uint8_t(code);
        if (t.size() == 3) {
            const QString unit = t.at(2).text.toUpper();
            if (code != 25 || (unit != u"C" && unit != u"F"))
                return fail(QStringLiteral("only func TEMP takes a unit, C or F"));
            state.temperatureUnit = unit == u"C" ? 'C' : 'F';
        }
        return true;
    }

    bool prefix(const QList<Token> &t)
    {
        if (t.size() == 2) {
            for (const PrefixName &p : kPrefixes) {
                // Compared directly because sameName() ignores case: M would match the earlier m
                // entry and set milli.
                if (t.at(1).text == QLatin1StringView(p.name.data(), qsizetype(p.name.size()))) {
                    state.prefix = p.prefix;
                    return true;
                }
            }
        }
        return fail(QStringLiteral("prefix takes one of n u m K M none"));
    }

    bool flags(const QList<Token> &t, bool on)
    {
        if (t.size() < 2)
            return fail(QStringLiteral("%1 takes annunciators: HOLD AUTO MIN MAX REL BAT DIODE AC BEEP MINUS")
                            .arg(t.at(0).text));
        for (qsizetype i = 1; i < t.size(); ++i) {
            const FlagName *found = nullptr;
            for (const FlagName &f : kFlags) {
                if (sameName(f.name, t.at(i).text))
                    found = &f;
            }
            if (!found)
                return fail(QStringLiteral("unknown annunciator \"%1\"").arg(t.at(i).text));
            state.*(found->flag) = on;
        }
        return true;
    }

    bool flagsOn(const QList<Token> &t) { return flags(t, true); }
    bool flagsOff(const QList<Token> &t) { return flags(t, false); }

    bool show(const QList<Token> &t)
    {
        if (t.size() < 2)
            return fail(QStringLiteral("show takes a number or a message"));
        static const QRegularExpression numberRe(QStringLiteral("^-?[0-9.]+$"));
        const Token &what = t.at(1);
        // Quotes decide first, so a quoted 12 is a message. For a bare -1.5 the minus is cut off
        // and passed on as the sign, leaving the digits 1.5. Another bare word goes to the encoder
        // unchanged, with message false.
        const bool number = !what.quoted && numberRe.match(what.text).hasMatch();
        const bool negative = number && what.text.startsWith(u'-');
        ScenarioStep step;
        FrameFlaws flaws;
        if (!frameOptions(t, 2, step, flaws, true))
            return false;
        if (!encodeInto(step, negative ? what.text.mid(1) : what.text, negative, what.quoted, flaws))
            return false;
        return addStep(std::move(step));
    }

    // Trailing zeros count, so a script can set a ramp's resolution with them: 0.00 to 1 in 5
    // steps moves by 0.25.
    static int decimalsOf(const QString &number)
    {
        const qsizetype point = number.indexOf(u'.');
        return point < 0 ? 0 : int(number.size() - point - 1);
    }

    bool ramp(const QList<Token> &t)
    {
        static const QRegularExpression numberRe(QStringLiteral("^-?\\d+(?:\\.\\d+)?$"));
        int steps = 0;
        // The size test comes first so that the at() calls stay in range. The minimum of 2 steps
        // keeps steps - 1, the divisor below, from being zero.
        if (t.size() < 6 || !sameName("to", t.at(2).text) || !sameName("in", t.at(4).text)
            || !numberRe.match(t.at(1).text).hasMatch() || !numberRe.match(t.at(3).text).hasMatch()
            || !parseCount(t.at(5).text, 2, 10000, steps))
            return fail(QStringLiteral("ramp takes: A to B in N steps (N 2..10000)"));
        qsizetype i = 6;
        if (i < t.size() && (sameName("steps", t.at(i).text) || sameName("step", t.at(i).text)))
            ++i;
        SimDuration each;
        if (i < t.size() && sameName("each", t.at(i).text)) {
            ++i;
            if (!parseDuration(t, i, each, why))
                return false;
        }
        ScenarioStep templ;
        FrameFlaws flaws;
        if (!frameOptions(t, i, templ, flaws, false))
            return false;
        templ.hold = each;

        // For 0 to 1.5 in 4 steps there is one decimal and a scale of 10, so from is 0 and to is
        // 15. The counts are 0, 5, 10, 15 and the texts 0.0, 0.5, 1.0, 1.5: both ends are reached
        // and the number of decimals stays the same.
        const int decimals = std::max(decimalsOf(t.at(1).text), decimalsOf(t.at(3).text));
        const double scale = std::pow(10.0, decimals);
        const double from = t.at(1).text.toDouble() * scale;
        const double to = t.at(3).text.toDouble() * scale;
        for (int k = 0; k < steps; ++k) {
            // Counts, not values, are interpolated: every step is a number the display can show exactly.
            const long long count = std::llround(from + (to - from) * k / (steps - 1));
            // The text is made from the magnitude, and the sign is taken from the rounded count,
            // so a small negative value that rounds to 0 gets no minus of its own.
            const QString text = QString::number(std::llabs(count) / scale, 'f', decimals);
            ScenarioStep step = templ;
            if (!encodeInto(step, text, count < 0, false, flaws) || !addStep(std::move(step)))
                return false;
        }
        return true;
    }

    bool silence(const QList<Token> &t)
    {
        ScenarioStep step;
        step.kind = ScenarioStep::Kind::Silence;
        qsizetype i = 1;
        if (!parseDuration(t, i, step.hold, why))
            return false;
        return addAtLineEnd(t, i, std::move(step));
    }

    bool garbage(const QList<Token> &t)
    {
        ScenarioStep step;
        step.kind = ScenarioStep::Kind::Bytes;
        if (t.size() < 2 || !parseCount(t.at(1).text, 1, 4096, step.randomCount))
            return fail(QStringLiteral("garbage takes a byte count 1..4096"));
        return addBytesStep(t, 2, std::move(step));
    }

    // The rest of a garbage or bytes line: an optional "for DUR", then nothing.
    bool addBytesStep(const QList<Token> &t, qsizetype i, ScenarioStep step)
    {
        // ++i steps over the word for, and parseDuration() moves the same i past the duration, so
        // the end check sees the first unused token. Without for, the default hold of one slot
        // stays.
        if (i < t.size() && sameName("for", t.at(i).text) && !parseDuration(t, ++i, step.hold, why))
            return false;
        return addAtLineEnd(t, i, std::move(step));
    }

    // Adds the step when token i is past the end of the line, as it must be once a step is complete.
    bool addAtLineEnd(const QList<Token> &t, qsizetype i, ScenarioStep step)
    {
        if (i != t.size())
            return fail(QStringLiteral("unexpected \"%1\"").arg(t.at(i).text));
        return addStep(std::move(step));
    }

    bool bytes(const QList<Token> &t)
    {
        ScenarioStep step;
        step.kind = ScenarioStep::Kind::Bytes;
        qsizetype i = 1;
        for (; i < t.size() && !sameName("for", t.at(i).text); ++i) {
            bool ok = false;
            const uint b = t.at(i).text.toUInt(&ok, 16);
            if (!ok || b > 0xFF || t.at(i).text.size() > 2)
                return fail(QStringLiteral("\"%1\" is not a hexadecimal byte").arg(t.at(i).text));
            step.bytes.append(char(b));
        }
        if (step.bytes.isEmpty())
            return fail(QStringLiteral("bytes takes hexadecimal bytes, e.g. bytes 00 3D FF"));
        return addBytesStep(t, i, std::move(step));
    }

    bool repeat(const QList<Token> &t)
    {
        int count = 0;
        if (t.size() != 2 || !parseCount(t.at(1).text, 1, 100000, count))
            return fail(QStringLiteral("repeat takes a count 1..100000"));
        repeats.append({count, scenario.steps.size(), line});
        return true;
    }

    bool end(const QList<Token> &t)
    {
        if (t.size() != 1)
            return fail(QStringLiteral("end takes nothing"));
        if (repeats.isEmpty())
            return fail(QStringLiteral("end without repeat"));
        const OpenRepeat r = repeats.takeLast();
        // The innermost open repeat is closed first. Its steps are already encoded, so a setting
        // changed late in the body does not reach the readings at the start of the next pass.
        const QList<ScenarioStep> body = scenario.steps.mid(r.firstStep);
        // Checked before anything is copied. With 2 steps before the repeat, a body of 3 and a
        // count of 4, this gives 3 * 4 + 2 = 14; the body is already there once, so three copies
        // bring the list from 5 to 14. The product can pass 32 bits, hence qint64.
        if (qint64(body.size()) * r.count + r.firstStep > kMaxScenarioSteps)
            return fail(QStringLiteral("the scenario is longer than %1 steps").arg(kMaxScenarioSteps));
        for (int k = 1; k < r.count; ++k)
            scenario.steps.append(body);
        return true;
    }

    // t must hold at least one token. The handler gets the whole line with its command word, so
    // arguments start at index 1.
    bool statement(const QList<Token> &t)
    {
        using Handler = bool (Parser::*)(const QList<Token> &);
        struct Command {
            std::string_view name;
            Handler handler;
        };
        static constexpr std::array<Command, 11> kCommands{{
            {"func", &Parser::func},
            {"prefix", &Parser::prefix},
            {"show", &Parser::show},
            {"ramp", &Parser::ramp},
            {"silence", &Parser::silence},
            {"garbage", &Parser::garbage},
            {"bytes", &Parser::bytes},
            {"repeat", &Parser::repeat},
            {"end", &Parser::end},
            {"on", &Parser::flagsOn},
            {"off", &Parser::flagsOff},
        }};
        for (const Command &c : kCommands) {
            if (sameName(c.name, t.at(0).text))
                return (this->*c.handler)(t);
        }
        return fail(QStringLiteral("unknown command \"%1\"").arg(t.at(0).text));
    }
};

}  // namespace

OutcomeOf<Scenario> parseScenario(const QString &text)
{
    Parser p;
    const QStringList lines = text.split(u'\n');
    for (const QString &raw : lines) {
        ++p.line;
        QList<Token> tokens;
        // Whichever of the two failed has left its text in why. Blank and comment-only lines give
        // no tokens but are still counted, so the number matches the script; a carriage return at
        // the end of a line is taken as a blank.
        if (!tokenize(raw, tokens, p.why) || (!tokens.isEmpty() && !p.statement(tokens)))
            return OutcomeOf<Scenario>::failure(QStringLiteral("line %1: %2").arg(p.line).arg(p.why));
    }
    if (!p.repeats.isEmpty())
        return OutcomeOf<Scenario>::failure(QStringLiteral("line %1: repeat without end").arg(p.repeats.last().line));
    // Settings alone make no steps. Refusing them here also keeps a looping player from reading
    // index 0 of an empty list.
    if (p.scenario.steps.isEmpty())
        return OutcomeOf<Scenario>::failure(QStringLiteral("the scenario sends nothing"));
    return OutcomeOf<Scenario>::success(p.scenario);
}

}  // namespace vantrel
