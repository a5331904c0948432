#pragma once

#include <QString>

#include <stdexcept>

/// A failure whose message is fit to be shown to the user.
class KPFException : public std::runtime_error
{
public:
    explicit KPFException(const QString& message) : std::runtime_error(message.toStdString()) {}

    QString message() const { return QString::fromUtf8(what()); }
};
