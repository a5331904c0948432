#pragma once

#include "Host/Engine/WLXValue.h"

namespace wlx {

inline bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == '_' || c == ':';
}

/// A place in an expression, for the message of a failure there.
struct Place
{
    [[noreturn]] void fail(const QString& reason) const;

    QString text;
    int position = 0;
};

/// Reads an expression, a statement or a field declaration piece by piece; blanks between pieces are optional.
class Lexer
{
public:
    explicit Lexer(const QString& text) : m_text(text) { skipBlanks(); }

    const QString& text() const { return m_text; }
    int position() const { return m_position; }
    Place place() const { return {m_text, m_position}; }
    bool atEnd() const { return m_position == m_text.size(); }
    QChar peek(int ahead = 0) const
    {
        return m_position + ahead < m_text.size() ? m_text.at(m_position + ahead) : QChar();
    }
    bool atLiteral() const;
    /// The name that stands next, or an empty view.
    QStringView peekName() const;

    /// Each of these moves past what it finds.
    bool take(QStringView symbol);
    bool takeWord(QStringView word);
    void expect(QStringView symbol);
    void expectWord(QStringView word);
    QStringView expectName();
    /// A number or a quoted text.
    WLXValue expectLiteral();
    void expectEnd() const;

    [[noreturn]] void fail(const QString& reason) const { place().fail(reason); }

private:
    void advance(qsizetype length);
    void skipBlanks();
    WLXValue readNumber();
    QString readText();

    const QString m_text;
    int m_position = 0;
};

} // namespace wlx
