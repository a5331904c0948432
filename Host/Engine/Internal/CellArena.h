#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define WLX_ARENA_HIDE(block, bytes) ASAN_POISON_MEMORY_REGION(block, bytes)
#define WLX_ARENA_SHOW(block, bytes) ASAN_UNPOISON_MEMORY_REGION(block, bytes)
#else
#define WLX_ARENA_HIDE(block, bytes) ((void)(block), (void)(bytes))
#define WLX_ARENA_SHOW(block, bytes) ((void)(block), (void)(bytes))
#endif

namespace wlx {

/// The cell blocks of one table's rows, side by side in the order the rows were made, in chunks that never move. A
/// look walks the rows in table order, so their blocks come to it one after another rather than from all over the
/// heap, and a block carries no bookkeeping of the allocator. A block that a row leaves for a larger one is kept for
/// the next block of its size. Under the address sanitizer, whatever is not handed out is out of bounds, so a read of a
/// block after its row left it, or past its end, is reported as it would be on the heap.
class CellArena
{
public:
    /// Blocks hold 8-byte values first, so every block starts on 8 bytes.
    static constexpr size_t kUnit = 8;

    CellArena() = default;
    CellArena(CellArena&& other) noexcept { swap(other); }
    CellArena& operator=(CellArena&& other) noexcept
    {
        CellArena(std::move(other)).swap(*this);
        return *this;
    }

    std::byte* allocate(size_t bytes)
    {
        const size_t units = unitsOf(bytes);
        if (units < m_free.size() && m_free[units]) {
            std::byte* const block = m_free[units];
            WLX_ARENA_SHOW(block, units * kUnit);
            std::memcpy(&m_free[units], block, sizeof(std::byte*));
            WLX_ARENA_HIDE(block + bytes, units * kUnit - bytes);
            return block;
        }
        const size_t size = units * kUnit;
        if (size_t(m_end - m_next) < size)
            addChunk(size);
        WLX_ARENA_SHOW(m_next, bytes);
        return std::exchange(m_next, m_next + size);
    }
    /// Takes back a block that `allocate` gave for the same number of bytes.
    void release(std::byte* block, size_t bytes)
    {
        if (!block)
            return;
        const size_t units = unitsOf(bytes);
        if (units >= m_free.size())
            m_free.resize(units + 1);
        WLX_ARENA_SHOW(block, units * kUnit);
        std::memcpy(block, &m_free[units], sizeof(std::byte*));
        WLX_ARENA_HIDE(block, units * kUnit);
        m_free[units] = block;
    }

    /// Keeps the chunks of another arena as long as this one, for blocks that were moved out of them only in part.
    void adopt(CellArena&& other)
    {
        m_chunks.reserve(m_chunks.size() + other.m_chunks.size());
        for (auto& chunk : other.m_chunks)
            m_chunks.push_back(std::move(chunk));
        m_taken += other.m_taken;
        other = CellArena();
    }
    void swap(CellArena& other) noexcept
    {
        m_chunks.swap(other.m_chunks);
        std::swap(m_next, other.m_next);
        std::swap(m_end, other.m_end);
        std::swap(m_taken, other.m_taken);
        m_free.swap(other.m_free);
    }

private:
    /// A chunk holds as much as the chunks before it, so a table of a few rows (a nested table, the options) takes
    /// little; a large one takes its blocks in chunks of a size that the allocator hands out from the system directly.
    static constexpr size_t kLargestChunk = size_t(256) << 10;

    static size_t unitsOf(size_t bytes) { return std::max<size_t>(1, (bytes + kUnit - 1) / kUnit); }

    void addChunk(size_t atLeast)
    {
        const size_t size = std::max(2 * atLeast, std::min(m_taken, kLargestChunk));
        m_chunks.emplace_back(new std::byte[size]);
        m_next = m_chunks.back().get();
        WLX_ARENA_HIDE(m_next, size);
        m_end = m_next + size;
        m_taken += size;
    }

    std::vector<std::unique_ptr<std::byte[]>> m_chunks;
    std::byte* m_next = nullptr;
    std::byte* m_end = nullptr;
    /// The bytes of all chunks.
    size_t m_taken = 0;
    /// By size in units, the first of the blocks given back; each holds the address of the next.
    std::vector<std::byte*> m_free;
};

} // namespace wlx
