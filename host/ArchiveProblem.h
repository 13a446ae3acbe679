// Why an archive lists no file, in words for the error report.
#pragma once

#include <string>

// "<path> could not be opened: <reason>" when the file cannot be read at all,
// else that it is damaged or no archive.
std::string DescribeUnreadableArchive(const std::string& path);
