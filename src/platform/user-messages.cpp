/*
 * Writes only the text, not the title, to the stream, then passes both to any handler.
 */
#include "platform/user-messages.h"

#include <iostream>

namespace engine {

void UserMessages::show(const std::string& title, const std::string& text) {
    std::ostream& out = stream_ ? *stream_ : std::cerr;
    out << "prismora: " << text << std::endl;
    if (handler_) handler_(title, text);
}

}  // namespace engine
