#pragma once

#include <stdexcept>
#include <string>

namespace vorlith {

// Failures are raised and caught, not returned. The guards around file operations choose their
// prompt text by the class; the message (the system's reason) is never shown by the procedures,
// but tests and the error box read it.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An existing file cannot be opened for reading.
class EFOpenError : public Failure {
public:
    using Failure::Failure;
};

// A file cannot be created or emptied for writing.
class EFCreateError : public Failure {
public:
    using Failure::Failure;
};

// A read, write, flush or close of an open file failed.
class EFilerError : public Failure {
public:
    using Failure::Failure;
};

// A text is not an integer.
class EConvertError : public Failure {
public:
    using Failure::Failure;
};

// An addition passed the range of its type.
class EIntOverflow : public Failure {
public:
    EIntOverflow() : Failure("Integer overflow") {}
};

} // namespace vorlith
