// CapturedLog: routes this thread's log lines to memory for its lifetime, for tests of code that
// runs without an App. `log.logger.Count("text")` counts the lines that hold a text.
#pragma once

#include "engine/core/log.h"

namespace pw {

struct CapturedLog {
    Logger logger;
    Logger* previous = Logger::Current();
    CapturedLog() {
        logger.SetStderr(false);
        logger.SetMemory(true);
        Logger::SetCurrent(&logger);
    }
    ~CapturedLog() { Logger::SetCurrent(previous); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;
};

}  // namespace pw
