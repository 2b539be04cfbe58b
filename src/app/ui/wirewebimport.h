#pragma once

namespace zunds {

class mainAppWindow;
class WebPageImporter;

// The navigator's "Import Web Page…": the address sheet, the import and the
// new code page it fills.
void wireWebPageImport(mainAppWindow &window);
void showWebPageImportSheet(mainAppWindow &window);
WebPageImporter *webPageImporter(mainAppWindow &window);

} // namespace zunds
