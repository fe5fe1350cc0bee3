#pragma once
#include "platform/Log.h"

namespace pelk::platform {

// Standard output (or the error stream), each line flushed as it is said: a crash or a
// kill leaves every line said before it. Lines from several threads come out whole, in
// the order they were said, whichever ConsoleLog they were said to.
class ConsoleLog final : public Log {
public:
    enum class Stream { Output, Errors };
    explicit ConsoleLog(Stream to = Stream::Output) : stream(to) {}

    void say(const std::string& line) override;
    void write(const std::string& text) override;

private:
    Stream stream;
};

}  // namespace pelk::platform
