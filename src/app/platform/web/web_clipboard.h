#pragma once
// The browser's side of the settings panel: the clipboard API for an exported save code
// (and a file download of it), a text box for pasting one, and the persistent-storage
// request whose answer the panel shows.
#include <optional>
#include <string>

#include "engine/store/save_keeper.h"

namespace app::platform::web {

class WebClipboard : public engine::Clipboard {
 public:
  bool SetText(const std::string& text) override;
  // The page's own text box (window.prompt): reading the clipboard needs a permission that
  // phones ask for in ways a game cannot explain; pasting into a box works everywhere.
  std::optional<std::string> GetText() override;
  void OfferDownload(const std::string& fileName, const std::string& text) override;
};

// Asks the browser to keep the site's storage (navigator.storage.persist) once at start.
void AskToKeepStorage();
// The answer for the settings panel; "" until the browser has answered.
std::string StorageNote();

}  // namespace app::platform::web
