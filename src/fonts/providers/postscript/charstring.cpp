/*
 * Runs the small program that describes a glyph in a Type 1 or Type 2 font and collects the
 * resulting outline. Run decodes tokens: numbers go onto a stack, and operators consume them to
 * move a pen, draw, or run further programs. RunShared handles what both types have in common and
 * passes the rest to the operators of one type. Subroutines and the parts of accented characters
 * run in the same interpreter, so they share its stack, pen, stem count and token budget.
 */
#include "fonts/providers/postscript/charstring.h"

#include "fonts/providers/postscript/glyph_names.h"
#include "fonts/providers/postscript/operators.h"
#include "fonts/providers/postscript/type2_paths.h"

#include <cmath>

namespace {

constexpr size_t kStackSize = 48;
constexpr int kDeepestCall = 10;
// Ten levels of subroutines could otherwise ask for any amount of work.
constexpr int kMostTokens = 200000;
constexpr size_t kMostPoints = 32768;

// What `pop` gives. A font that can't have its hints replaced calls this subroutine, which does nothing.
constexpr float kEmptySubr = 3;
enum eOtherSubr { kEndFlex = 0, kBeginFlex = 1 };
// A reference point, then the points of two curves.
constexpr size_t kFlexPointCount = 7;

// Type 2's arithmetic, storage and stack operators, by their number behind the escape byte.
constexpr int kIgnoredInType2[] = {0,  3,  4,  5,  8,  9,  10, 11, 13, 14, 15, 18,
                                   20, 21, 22, 23, 24, 26, 27, 28, 29, 30, 38};

int Truncated(float operand)
{
    // A float beyond the range of int can't be cast, so it is clamped first. Push has already kept
    // NaN off the stack.
    constexpr float kLargest = 1 << 30;
    return static_cast<int>(std::clamp(operand, -kLargest, kLargest));
}

// The state of one glyph, which its subroutines and accents share.
class cInterpreter
{
public:
    cInterpreter(cPDFType1CharStringProvider& font, bool isType1) : m_font(font), m_isType1(isType1) {}

    bool Run(cByteReader in);
    // Ends the last contour, so it belongs after a successful Run.
    sCharStringOutline Finish()
    {
        m_pen.FinishContour();
        return {m_pen.Points(), m_width.x, m_width.y};
    }

private:
    bool Has(size_t count) const { return m_stack.size() >= count; }
    // Operand `depth` from the top, which is 1.
    float Top(size_t depth) const { return m_stack[m_stack.size() - depth]; }
    // The caller must have checked the count. The result is always true, so that the call can be
    // chained with conditions.
    bool Drop(size_t count)
    {
        m_stack.resize(m_stack.size() - count);
        return true;
    }
    bool Clear() { return Drop(m_stack.size()); }
    bool Push(float value);

    bool RunShared(int code, cByteReader& in);
    bool RunType1Operator(int code);
    bool RunType2Operator(int code, cByteReader& in);
    bool RunNested(cByteReader bytes);
    bool Call(int code);
    bool Move(float dx, float dy);
    bool SetMetrics(sFloatPoint bearing, sFloatPoint width, size_t operandCount);
    bool Divide();
    bool ComposeAccented();
    bool CallOtherSubr();
    bool DrawType1Path(int code, size_t operandCount);

    cPDFType1CharStringProvider& m_font;
    const bool m_isType1;
    cCharStringPen m_pen;
    std::vector<float> m_stack;
    int m_depth = 0;
    // Counts down across nested runs, which bounds the whole glyph rather than each subroutine.
    int m_tokensLeft = kMostTokens;
    // Determines how many mask bytes follow a hint mask operator.
    size_t m_stemCount = 0;
    sFloatPoint m_width, m_bearing;
    std::optional<sFloatPoint> m_componentOrigin; // while a part of an accented character runs
    std::vector<sFloatPoint> m_flex;              // where a running flex began, then its points so far
};

bool cInterpreter::Run(cByteReader in)
{
    while (!in.AtEnd()) {
        const auto token = m_isType1 ? DecodeType1Token(in, false) : DecodeType2Token(in);
        if (!token || --m_tokensLeft < 0)
            return false;
        // Ends this level alone; the caller goes on behind its call.
        if (token->isOperator && token->value == kOpReturn)
            return true;
        // The limits are checked after each token, so a program stops soon after it exceeds one.
        if (!(token->isOperator ? RunShared(token->value, in) : Push(token->value)) || !m_pen.IsSound() ||
            m_pen.Points().size() > kMostPoints)
            return false;
    }
    return in.Ok();
}

bool cInterpreter::Push(float value)
{
    m_stack.push_back(value);
    return m_stack.size() <= kStackSize && std::isfinite(value);
}

bool cInterpreter::RunShared(int code, cByteReader& in)
{
    switch (code) {
    case kOpVMoveTo:
        return Has(1) && Move(0, Top(1));
    case kOpHMoveTo:
        return Has(1) && Move(Top(1), 0);
    case kOpRMoveTo:
        // Operands are taken from the top. In Type 2 a width can lie below them: 500, 100, 200
        // moves by (100, 200), and Move clears the 500 unused.
        return Has(2) && Move(Top(2), Top(1));
    case kOpClosePath:
        m_pen.ClosePath();
        return !m_isType1 || Clear();
    case kOpEndChar:
        return !m_isType1 || Clear();
    case kOpCallSubr:
        return Call(code);
    case kOpHsbw:
        return Has(2) && SetMetrics({Top(2), 0}, {Top(1), 0}, 2);
    case kOpSbw:
        return Has(4) && SetMetrics({Top(4), Top(3)}, {Top(2), Top(1)}, 4);
    case kOpVStem3:
    case kOpHStem3:
        return Has(6) && Clear();
    case kOpSeac:
        return Has(5) && ComposeAccented();
    case kOpDiv:
        return Divide();
    case kOpPop:
        return Push(kEmptySubr);
    default:
        // Type 1 operators leave an empty stack. Those of Type 2 decide for themselves what they
        // drop.
        return m_isType1 ? RunType1Operator(code) && Clear() : RunType2Operator(code, in);
    }
}

bool cInterpreter::RunType1Operator(int code)
{
    switch (code) {
    case kOpHStem:
    case kOpVStem:
    case kOpDotSection:
        return true;
    case kOpHLineTo:
    case kOpVLineTo:
        return DrawType1Path(code, 1);
    case kOpRLineTo:
        return DrawType1Path(code, 2);
    case kOpVHCurveTo:
    case kOpHVCurveTo:
        return DrawType1Path(code, 4);
    case kOpRRCurveTo:
        return DrawType1Path(code, 6);
    case kOpCallOtherSubr:
        return CallOtherSubr();
    // After a flex, the operands are the numbers that `pop` has pushed, not a position. The pen is
    // already at the end of the curves, so they are left unused.
    case kOpSetCurrentPoint:
        return Has(2);
    default:
        return false;
    }
}

// Type 1's lines and curves are Type 2's with exactly one group of operands.
bool cInterpreter::DrawType1Path(int code, size_t operandCount)
{
    // Type 2 would repeat the operator for further groups, so the span is cut to one.
    return Has(operandCount) && DrawType2Path(code, std::span(m_stack).first(operandCount), m_pen);
}

bool cInterpreter::RunType2Operator(int code, cByteReader& in)
{
    switch (code) {
    case kOpHStem:
    case kOpVStem:
    case kOpHStemHm:
    case kOpVStemHm:
        // A stem takes two operands. An odd one is a width and is lost in the division: 5 operands
        // are 2 stems.
        m_stemCount += m_stack.size() / 2;
        return Clear();
    case kOpHintMask:
    case kOpCntrMask:
        // Operands in front of a mask are stems as well and must be counted before its length is
        // known.
        m_stemCount += m_stack.size() / 2;
        // One bit per stem, rounded up: 9 stems take 2 bytes. Unless these are skipped, they would
        // be decoded as tokens.
        return Clear() && in.Skip((m_stemCount + 7) / 8);
    case kOpCallGSubr:
        return Call(code);
    case kOpBlend:
    case kOpCallOtherSubr:
        return Clear();
    case kOpSetCurrentPoint:
        if (Has(2))
            m_pen.JumpTo({Top(2), Top(1)});
        return Has(2) && Drop(2);
    default:
        return std::ranges::count(kIgnoredInType2, code - Escaped(0)) > 0 ||
               (DrawType2Path(code, m_stack, m_pen) && Clear());
    }
}

bool cInterpreter::RunNested(cByteReader bytes)
{
    // The depth is raised before the test and lowered on either outcome, so the count stays
    // balanced.
    const bool succeeded = ++m_depth <= kDeepestCall && Run(bytes);
    --m_depth;
    return succeeded;
}

bool cInterpreter::Call(int code)
{
    if (!Has(1))
        return false;
    const int number = Truncated(Top(1));
    // The number must be gone before the subroutine runs, since that works on the same stack and
    // may use the operands below.
    return Drop(1) && RunNested(code == kOpCallSubr ? m_font.GetSubr(number) : m_font.GetGlobalSubr(number));
}

bool cInterpreter::Move(float dx, float dy)
{
    if (m_flex.empty()) {
        m_pen.MoveBy(dx, dy);
    } else {
        // During a flex, moves record points and must not start a contour. A non-empty m_flex is
        // the sign of that.
        m_pen.Step(dx, dy);
        m_flex.push_back(m_pen.Current());
    }
    return Clear();
}

// The parts of an accented character keep their own side bearings, but not their widths.
bool cInterpreter::SetMetrics(sFloatPoint bearing, sFloatPoint width, size_t operandCount)
{
    // The parts of an accented character are kept from replacing the metrics of the whole.
    if (!m_componentOrigin) {
        m_width = {std::trunc(width.x), std::trunc(width.y)};
        m_bearing = bearing;
    }
    // Type 2 keeps the pen and the remaining operands as they are.
    if (!m_isType1)
        return Drop(operandCount);
    const sFloatPoint origin = m_componentOrigin.value_or(sFloatPoint());
    // A Type 1 outline starts at its side bearing, shifted by the origin of the part.
    m_pen.JumpTo({origin.x + bearing.x, origin.y + bearing.y});
    return Clear();
}

bool cInterpreter::Divide()
{
    if (!Has(2) || Top(1) == 0)
        return false;
    const float quotient = Top(2) / Top(1);
    return Drop(2) && Push(quotient);
}

bool cInterpreter::ComposeAccented()
{
    // Read before the stack is cleared. With a bearing of 50, an accent offset of 120 and an
    // accent bearing of 30, the origin is 140; the accent's own metrics add 30 again, so it starts
    // at 170, which is 50 + 120.
    const sFloatPoint accentOrigin{m_bearing.x + Top(4) - Top(5), Top(3)};
    const uint16_t baseCode = StandardEncodingUnicode(Truncated(Top(2)));
    const uint16_t accentCode = StandardEncodingUnicode(Truncated(Top(1)));
    Clear();
    // A part is not composed itself; that also bounds the reading that one glyph can cause.
    if (baseCode == 0 || accentCode == 0 || m_componentOrigin)
        return false;
    const cFontBytes base = m_font.GetCharStringForCode(baseCode), accent = m_font.GetCharStringForCode(accentCode);
    // A part that can't be found leaves the glyph undrawn but does not fail it.
    if (base.Failed() || accent.Failed())
        return true;

    const auto runPart = [&](const cByteReader& part, sFloatPoint origin) {
        m_pen.FinishContour();
        m_pen.JumpTo(origin);
        m_componentOrigin = origin;
        // Each part declares its own stems, so a count left from the base would misjudge the
        // accent's mask bytes.
        m_stemCount = 0;
        // Operands left by the base must not reach the accent.
        return RunNested(part) && Clear();
    };
    return runPart(base, {}) && runPart(accent, accentOrigin);
}

// A flex arrives as seven moves between two calls; the other subroutines are about hints.
bool cInterpreter::CallOtherSubr()
{
    // An empty stack gives -1, which matches neither flex call and is ignored.
    const int number = Has(1) ? Truncated(Top(1)) : -1;
    if (number == kBeginFlex) {
        // Storing the start makes m_flex non-empty, which switches Move to recording.
        m_flex = {m_pen.Current()};
    } else if (number == kEndFlex) {
        // The start and seven moves make 8 points; another number fails the glyph.
        if (m_flex.size() != 1 + kFlexPointCount)
            return false;
        // The recorded moves have carried the pen along, so it returns to the start before the
        // curves are drawn.
        m_pen.JumpTo(m_flex.front());
        // Leaves out the start and the reference point, and passes on the 6 points of the two
        // curves.
        for (const sFloatPoint point : std::span(m_flex).last(kFlexPointCount - 1))
            m_pen.CurvePointAt(point);
        m_flex.clear();
    }
    return true;
}

} // namespace

std::optional<sCharStringOutline> InterpretCharString(cPDFType1CharStringProvider& font, int type, cByteReader bytes)
{
    cInterpreter interpreter(font, type == 1);
    // The type is tested before anything runs. A failed run gives no outline, even if some
    // contours were already drawn.
    return (type == 1 || type == 2) && interpreter.Run(bytes) ? std::optional(interpreter.Finish()) : std::nullopt;
}
