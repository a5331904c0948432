/*
 * Splits expression and declaration text into symbols, words, names and literals for a parser that
 * asks for what it wants next. The take methods leave the position alone when they do not match,
 * while the expect methods fail with the place in the text. Each token taken also skips the blanks
 * behind it, so the next request starts at a token or at the end.
 */
#include "Host/Engine/Internal/Lexer.h"

#include "Host/Engine/Internal/NameMap.h"
#include "Host/Engine/WLXException.h"

#include <QLocale>

namespace wlx {
namespace {

// ASCII digits only, unlike QChar::isDigit, because readNumber works out values by subtracting
// '0'.
bool isDigit(QChar c)
{
    return c >= '0' && c <= '9';
}

} // namespace

void Place::fail(const QString& reason) const
{
    constexpr int kLongestQuote = 200;
    const QString quote = text.size() > kLongestQuote ? text.left(kLongestQuote) + "…" : text;
    throw WLXException(QString("表达式“%1”第 %2 个字符处：%3。").arg(quote, QString::number(position + 1), reason));
}

bool Lexer::atLiteral() const
{
    return peek() == '\'' || isDigit(peek()) || (peek() == '.' && isDigit(peek(1)));
}

QStringView Lexer::peekName() const
{
    if (peek().isDigit())
        return {};
    int length = 0;
    // A colon belongs to a name only between a namespace and a table.
    while (isNameCharacter(peek(length)) && (peek(length) != ':' || (length > 0 && peek(length + 1).isLetter())))
        ++length;
    return QStringView(m_text).mid(m_position, length);
}

// Matches a prefix: taking "<" would also succeed on "<=", so ask for the longer symbol first.
bool Lexer::take(QStringView symbol)
{
    for (int i = 0; i < symbol.size(); ++i) {
        if (peek(i) != symbol[i])
            return false;
    }
    advance(symbol.size());
    return true;
}

// Compares the whole name, so "ref" does not match "reference"; the first letter is tested to
// spare most scans. The word must not be empty.
bool Lexer::takeWord(QStringView word)
{
    if (foldCase(peek()) != foldCase(word.front()) || !sameName(peekName(), word))
        return false;
    advance(word.size());
    return true;
}

void Lexer::expect(QStringView symbol)
{
    if (!take(symbol))
        fail(QString("缺少“%1”").arg(symbol));
}

void Lexer::expectWord(QStringView word)
{
    if (!takeWord(word))
        fail(QString("缺少“%1”").arg(word));
}

// The view points into the lexer's text, so copy a name that must outlive it.
QStringView Lexer::expectName()
{
    const QStringView name = peekName();
    if (name.isEmpty())
        fail("此处应为数字或名称");
    advance(name.size());
    return name;
}

WLXValue Lexer::expectLiteral()
{
    if (!atLiteral())
        fail("此处应为数字或文本");
    return peek() == '\'' ? readText() : readNumber();
}

void Lexer::expectEnd() const
{
    if (!atEnd())
        fail("有多余的内容");
}

void Lexer::advance(qsizetype length)
{
    m_position += int(length);
    skipBlanks();
}

void Lexer::skipBlanks()
{
    while (peek().isSpace())
        ++m_position;
}

WLXValue Lexer::readNumber()
{
    // Eighteen digits always fit a 64-bit integer; longer whole numbers are read as floating
    // point.
    constexpr int kLongestInteger = 18;
    int length = 0;
    const auto skipDigits = [&] {
        while (isDigit(peek(length)))
            ++length;
    };

    skipDigits();
    const int wholeLength = length;
    if (peek(length) == '.') {
        ++length;
        skipDigits();
    }
    const int signLength = peek(length + 1) == '+' || peek(length + 1) == '-' ? 1 : 0;
    // An "e" belongs to the number only with a digit after it or its sign: "2e+3" is one number,
    // "2em" is 2 and then a name.
    if (foldCase(peek(length)) == 'e' && isDigit(peek(length + 1 + signLength))) {
        length += 1 + signLength;
        skipDigits();
    }

    const QStringView digits = QStringView(m_text).mid(m_position, length);
    WLXValue value;
    if (length == wholeLength && length <= kLongestInteger) {
        qint64 whole = 0;
        for (const QChar digit : digits)
            whole = whole * 10 + (digit.unicode() - '0');
        value = whole;
    } else {
        bool ok = false;
        value = QLocale::c().toDouble(digits, &ok);
        if (!ok)
            fail("数值超出范围");
    }
    advance(length);
    return value;
}

QString Lexer::readText()
{
    int end = m_position;
    // Keeps end one past a quote, and goes on while another quote follows, as a doubled quote
    // stands for one inside the text. 'it''s' stops first at 4, then at 7, and gives it's.
    do {
        end = m_text.indexOf('\'', end + 1) + 1;
        if (end == 0)
            fail("文本缺少结束引号");
    } while (end < m_text.size() && m_text.at(end) == '\'');

    QString text = m_text.mid(m_position + 1, end - m_position - 2);
    if (text.contains('\''))
        text.replace("''", "'");
    advance(end - m_position);
    return text;
}

} // namespace wlx
