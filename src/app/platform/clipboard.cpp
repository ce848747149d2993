/*
 * Passes text between the game and the desktop clipboard through GLFW, reporting failure without a
 * window and no value when there is no text to read.
 */
#include "app/platform/clipboard.h"

#include <GLFW/glfw3.h>

namespace app::platform {

bool WindowClipboard::SetText(const std::string& text) {
  if (window_ == nullptr) return false;
  glfwSetClipboardString(window_, text.c_str());
  return true;
}

std::optional<std::string> WindowClipboard::GetText() {
  if (window_ == nullptr) return std::nullopt;
  const char* text = glfwGetClipboardString(window_);  // null when it holds no text
  if (text == nullptr || *text == '\0') return std::nullopt;
  return std::string(text);
}

}  // namespace app::platform
