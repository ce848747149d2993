#pragma once
// The window's clipboard (GLFW's, the desktop's own) for the settings panel's save codes.
#include <optional>
#include <string>

#include "engine/store/save_keeper.h"

struct GLFWwindow;

namespace app::platform {

class WindowClipboard : public engine::Clipboard {
 public:
  explicit WindowClipboard(GLFWwindow* window) : window_(window) {}
  bool SetText(const std::string& text) override;
  std::optional<std::string> GetText() override;

 private:
  GLFWwindow* window_;
};

}  // namespace app::platform
