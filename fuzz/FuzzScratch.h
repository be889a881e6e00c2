#pragma once

#include "FuzzCheck.h"

#include <fcntl.h>
#include <string>
#include <unistd.h>

// A private folder made on first use and removed with everything in it when
// the process exits.
std::string FuzzScratchDir();

// Goes back to the folder the process was in when this leaves scope: a target
// works in its scratch folder only during an input, since libFuzzer reads the
// corpus folders and writes its finds by paths relative to where it started.
class cBackInStartFolder {
public:
    cBackInStartFolder() : m_fd(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) { FUZZ_CHECK(m_fd >= 0); }
    ~cBackInStartFolder()
    {
        FUZZ_CHECK(fchdir(m_fd) == 0);
        close(m_fd);
    }
    cBackInStartFolder(const cBackInStartFolder&) = delete;
    cBackInStartFolder& operator=(const cBackInStartFolder&) = delete;

private:
    int m_fd;
};
