#pragma once
// UserMessages: what the game must tell the player plainly before it stops
// (another game already owns the data folder). Every message goes to
// standard error; in a window the window's handler also shows it in a
// message box. Game code asks through this, never through SDL.

#include <functional>
#include <iosfwd>
#include <string>

namespace engine {

class UserMessages {
public:
    using Handler = std::function<void(const std::string& title, const std::string& text)>;

    // Where messages are shown besides standard error (null: nowhere).
    void setHandler(Handler handler) { handler_ = std::move(handler); }
    // Replaces standard error (null restores it), for tests.
    void setStream(std::ostream* stream) { stream_ = stream; }

    void show(const std::string& title, const std::string& text);

private:
    Handler handler_;
    std::ostream* stream_ = nullptr;
};

}  // namespace engine
