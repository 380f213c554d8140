/*
 * Turns an operating-system error number into the text a user sees for a failed file request, and
 * raises EInOutError carrying that text.
 */
#include "Exceptions.h"

#include <cerrno>
#include <cstdio>

std::string InOutErrorText(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT: return "File not found";
    case EACCES:
    case ENOTDIR:
    case EISDIR:
    case EROFS:
    case EBUSY:
    case EEXIST: return "Access denied";
    case ENAMETOOLONG: return "Invalid filename";
    case EMFILE:
    case ENFILE: return "Too many open files";
    case EBADF:
    case ENXIO: return "Invalid file handle";
    case EINTR:
    case EIO:
    case EAGAIN:
    case ENOSPC:
    case EPIPE: return "Disk Full";
    case ENOMEM: return OutOfMemoryText;
    // Unlisted numbers keep at least three digits: 42 gives "Unknown Run-Time error : 042".
    default: {
        char text[48];
        std::snprintf(text, sizeof text, "Unknown Run-Time error : %03d", errorNumber);
        return text;
    }
    }
}

void RaiseInOutError(int errorNumber)
{
    throw EInOutError(InOutErrorText(errorNumber));
}
