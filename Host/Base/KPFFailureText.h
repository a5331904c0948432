#pragma once

#include <QString>

#include <exception>

/// What a user is told of a failure: the message of a KPFException as it stands; for running out of memory or a fault
/// of the program, what happened and what to do, in the user's words. The library's own text goes to the log.
QString userMessageOf(const std::exception& failure);
