#pragma once
// Plain console lines, without levels. Tests capture them.

#include <string>
#include <vector>

namespace engine::console {

void print(const std::string& line);

// A line that reports a failure (a file not written, a folder not made): on standard error,
// muted by neither setEchoed(false) nor --quiet; a Capture records it as it records print's.
void error(const std::string& line);

// Whether printed lines reach standard output (on by default). Off, they are still recorded
// by a Capture; what a program reports as an error goes to standard error and is never muted.
void setEchoed(bool echoed);
bool echoed();

// While alive, every printed line is also recorded here (and still echoed unless quiet).
class Capture {
public:
    explicit Capture(bool quiet = true);
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& line) const;
    size_t count(const std::string& line) const;
    void clear() { lines_.clear(); }

private:
    friend void print(const std::string& line);
    friend void error(const std::string& line);

    // Whether printed lines reach standard output (on by default). Off, they are still recorded
    // by a Capture; what a program reports as an error goes to standard error and is never muted.
    void setEchoed(bool echoed);
    bool echoed();
    std::vector<std::string> lines_;
    bool quiet_;
    Capture* previous_;
};

} // namespace engine::console
