/*
 * Connects the save-code panel to browser APIs through small JavaScript functions that take and
 * return C strings or numbers. Copying and the storage request finish later, after the C++ call
 * has returned. The storage answer is therefore kept in Module.firetownPersist, which StorageNote
 * reads whenever it is called.
 */
#include "app/platform/web/web_clipboard.h"

#include <emscripten.h>

#include <cstdlib>

namespace app::platform::web {

// clang-format off
EM_JS(int, firetown_js_copy, (const char* text), {
  var code = UTF8ToString(text);
  Module.firetownExported = code;  // for the page's tests, which cannot read the clipboard
  if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
  navigator.clipboard.writeText(code).catch(function(e) {
    // The promise is rejected after the function has returned 1, so SetText's true means the write
    // was started, not that it finished.
    console.warn('firetown: the clipboard refused the save code: ' + e);
  });
  return 1;
});

// Returns a heap copy that the caller must free, or 0 when the prompt is cancelled. The extra byte
// holds the terminator, which lengthBytesUTF8 does not count.
EM_JS(char*, firetown_js_paste, (), {
  var text = window.prompt('Paste a Firetown save code:', '');
  if (text === null || text === undefined) return 0;
  text = String(text);
  var size = lengthBytesUTF8(text) + 1;
  var copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});

EM_JS(void, firetown_js_download, (const char* name, const char* text), {
  try {
    var blob = new Blob([UTF8ToString(text) + '\n'], { type: 'text/plain' });
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    // The URL has to outlive the click, since the browser fetches the blob after click() returns.
    setTimeout(function() { URL.revokeObjectURL(link.href); link.remove(); }, 1000);
  } catch (e) {
    console.warn('firetown: the save code could not be offered as a file: ' + e);
  }
});

EM_JS(void, firetown_js_ask_persist, (), {
  Module.firetownPersist = 0;  // 0 unknown, 1 kept, -1 may be cleared, -2 not supported
  if (!navigator.storage || !navigator.storage.persist) { Module.firetownPersist = -2; return; }
  navigator.storage.persisted().then(function(kept) {
    // Storage that is already persistent is not requested again.
    if (kept) { Module.firetownPersist = 1; return; }
    return navigator.storage.persist().then(function(granted) { Module.firetownPersist = granted ? 1 : -1; });
  }).catch(function() { Module.firetownPersist = -1; });
});

EM_JS(int, firetown_js_persist_state, (), { return Module.firetownPersist || 0; });
// clang-format on

bool WebClipboard::SetText(const std::string& text) { return firetown_js_copy(text.c_str()) != 0; }

std::optional<std::string> WebClipboard::GetText() {
  char* text = firetown_js_paste();
  if (text == nullptr) return std::nullopt;
  std::string out(text);
  std::free(text);
  // Confirming an empty box counts the same as cancelling it.
  if (out.empty()) return std::nullopt;
  return out;
}

void WebClipboard::OfferDownload(const std::string& fileName, const std::string& text) {
  firetown_js_download(fileName.c_str(), text.c_str());
}

void AskToKeepStorage() { firetown_js_ask_persist(); }

std::string StorageNote() {
  switch (firetown_js_persist_state()) {
    case 1: return "This browser keeps the game's storage.";
    case -1: return "This browser may clear the game's storage: export a code.";
    case -2: return "This browser cannot promise to keep the game's storage.";
    default: return "";
  }
}

}  // namespace app::platform::web
