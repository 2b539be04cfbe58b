#pragma once

namespace zunds {

class AiAssistantWindow;
class mainAppWindow;

// The AI assistant in the document window: Window ▸ AI Assistant (the
// "aiAssistant" tool window) makes it on first use as a floating window that
// stays above the document and keeps it for the window's life; every opening
// starts or stops the spoken-command listener by the setting. The canvas's
// "objContent" answers reach it.
void wireAssistant(mainAppWindow &window);
// The window's assistant, once it has been opened.
AiAssistantWindow *existingAssistantWindow(mainAppWindow &window);

} // namespace zunds
