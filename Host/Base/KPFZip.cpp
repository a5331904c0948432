/*
 * Builds a zip archive in memory in one pass: each part goes out as header, name and bytes while
 * its directory entry gathers in a second buffer, which follows the last part and is closed by the
 * end record.
 */
#include "Host/Base/KPFZip.h"

namespace {

quint32 crc32(const QByteArray& bytes)
{
    // Starting from all ones and complementing at the end gives 0 for empty content.
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

void put(QByteArray& out, quint64 value, int bytes)
{
    // Lowest byte first: 20 in 2 bytes becomes 14 00 in hex.
    for (int byte = 0; byte < bytes; ++byte)
        out.append(char(value >> (8 * byte) & 0xFF));
}

} // namespace

QByteArray storedZip(const KPFZipParts& parts)
{
    QByteArray out, directory;
    for (const auto& [name, content] : parts) {
        const QByteArray file = name.toUtf8();
        const quint32 crc = crc32(content);
        // Taken before the header is appended, since the directory entry must point at the
        // header's start.
        const quint32 offset = quint32(out.size());
        // A local header: version 2.0, no flags, stored, no time.
        put(out, 0x04034b50, 4);
        // 0x0800 marks the name as UTF-8, which is how toUtf8 encoded it.
        put(out, 20, 2), put(out, 0x0800, 2), put(out, 0, 2), put(out, 0, 4);
        // Stored content has the same size packed and unpacked.
        put(out, crc, 4), put(out, quint32(content.size()), 4), put(out, quint32(content.size()), 4);
        put(out, quint32(file.size()), 2), put(out, 0, 2);
        out += file + content;
        put(directory, 0x02014b50, 4);
        put(directory, 20, 2), put(directory, 20, 2), put(directory, 0x0800, 2), put(directory, 0, 2);
        put(directory, 0, 4), put(directory, crc, 4);
        put(directory, quint32(content.size()), 4), put(directory, quint32(content.size()), 4);
        put(directory, quint32(file.size()), 2), put(directory, 0, 2), put(directory, 0, 2);
        put(directory, 0, 2), put(directory, 0, 2), put(directory, 0, 4), put(directory, offset, 4);
        directory += file;
    }
    const quint32 start = quint32(out.size());
    out += directory;
    put(out, 0x06054b50, 4);
    put(out, 0, 2), put(out, 0, 2), put(out, parts.size(), 2), put(out, parts.size(), 2);
    put(out, quint32(directory.size()), 4), put(out, start, 4), put(out, 0, 2);
    return out;
}
