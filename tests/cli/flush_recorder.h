#pragma once

#include <sstream>
#include <string>

namespace vorlith {

// A stream buffer that keeps what has been flushed apart from what it still holds.
class FlushRecorder final : public std::stringbuf {
public:
    std::string flushed;

protected:
    int sync() override {
        flushed = str();
        return 0;
    }
};

} // namespace vorlith
