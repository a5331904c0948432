#pragma once

#include <memory>

namespace wlx {

class Model;
class Table;
struct Column;
struct Layout;
struct Row;

[[noreturn]] void throwEmptyHandle();

/// A shared handle on one part of a model. It keeps the whole model alive, so it can never dangle.
/// Constness is the handle's, not the data's: a const handle can write.
template<class Part>
class Handle
{
public:
    Handle() = default;
    explicit Handle(std::shared_ptr<Part> part) : m_part(std::move(part)) {}

    explicit operator bool() const { return m_part != nullptr; }
    bool operator==(const Handle& other) const { return m_part == other.m_part; }
    bool operator!=(const Handle& other) const { return m_part != other.m_part; }
    /// Tells parts apart, for use as a key.
    const void* identity() const { return m_part.get(); }

    /// For the engine's own use. Throws WLXException when the handle is empty.
    Part& part() const
    {
        if (!m_part)
            throwEmptyHandle();
        return *m_part;
    }

protected:
    /// A handle on another part of the same model; empty for a null pointer.
    template<class Result, class Other>
    Result share(Other* other) const
    {
        return other ? Result(std::shared_ptr<Other>(m_part, other)) : Result();
    }

private:
    std::shared_ptr<Part> m_part;
};

} // namespace wlx
