// The built-in components of the component bar.
#include "sections/componentlibrary.h"

namespace zunds {

namespace {

// Plain ASCII, which is why the rows can convert it with fromLatin1 without loss.
const char *kParagraph =
    "<p>Lorem ipsum dolor sit amet, consectetuer adipiscing elit. Aenean commodo ligula eget dolor. Aenean "
    "massa. Cum sociis natoque penatibus et magnis dis parturient montes, nascetur ridiculus mus. Donec quam "
    "felis, ultricies nec, pellentesque eu, pretium quis, sem.</p>";

// Every button and both arrows point at the id carousel-1, so the id on the outer element and
// these references must change together.
QString carouselMarkup()
{
    QString slides;
    QString buttons;
    for (int i = 0; i < 3; ++i) {
        // Slide targets count from 0 while the spoken labels count from 1: the first button gets
        // target 0 and "Slide 1". The chained arg() calls fill %1, %2 and %3 in that order.
        buttons += QStringLiteral("<button type=\"button\" data-bs-target=\"#carousel-1\" data-bs-slide-to=\"%1\" "
                                  "aria-label=\"Slide %2\"%3></button>")
                       .arg(i)
                       .arg(i + 1)
                       .arg(i == 0 ? QStringLiteral(" class=\"active\" aria-current=\"true\"") : QString());
        // Exactly one slide starts as active, the same one whose button is marked above. Bootstrap
        // hides slides without that class, so with none marked the carousel would look empty.
        slides += QStringLiteral("<div class=\"carousel-item%1\"><img class=\"d-inline-block w-100\" alt=\"slide %2\" "
                                 "src=\"{app-placeholders}/img/placeholder-image-wide.png\"></div>")
                      .arg(i == 0 ? QStringLiteral(" active") : QString())
                      .arg(i + 1);
    }
    // The side is passed twice because %1 and %3 both need it, once for the link's class and once
    // for the icon's. The texts go through QLatin1String, so they have to stay within Latin-1.
    auto control = [](const char *side, const char *slide, const char *path, const char *label) {
        return QStringLiteral("<a class=\"carousel-nav-controls carousel-control-%1\" href=\"#carousel-1\" "
                              "role=\"button\" data-bs-slide=\"%2\"><svg xmlns=\"http://www.w3.org/2000/svg\" "
                              "width=\"26\" height=\"26\" viewBox=\"0 0 32 32\"><path style=\"fill: none;stroke: "
                              "#fff;stroke-width: 3px;fill-rule: evenodd;stroke-linecap:round;\" "
                              "class=\"carousel-%3-icon\" d=\"%4\"></path></svg><span class=\"visually-hidden\">"
                              "%5</span></a>")
            .arg(QLatin1String(side), QLatin1String(slide), QLatin1String(side), QLatin1String(path),
                 QLatin1String(label));
    };
    // All four pieces are inserted by a single arg() call, so finished markup is not scanned again
    // for placeholders.
    return QStringLiteral("<div id=\"carousel-1\" class=\"carousel slide\" data-bs-ride=\"carousel\">"
                          "<div class=\"carousel-indicators\">%1</div><div class=\"carousel-inner\">%2</div>%3%4</div>")
        .arg(buttons, slides, control("prev", "prev", "M22,2L9,16,22,30", "Previous"),
             control("next", "next", "M10.344,2l13,14-13,14", "Next"));
}

// Fixed markup without placeholders. The svg's width, height and viewBox are all 34, so the path
// is drawn at its own scale; a replacement path needs a matching viewBox.
QString iconMarkup()
{
    return QStringLiteral(
        "<zundsicon data-icon-id=\"stock-icon\"><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"34\" "
        "height=\"34\" viewBox=\"0 0 34 34\"><path fill-rule=\"evenodd\" d=\"M17 1.5c.9 0 1.6.5 2 1.3l3.6 "
        "7.3 8 1.2c.9.1 1.6.7 1.8 1.5.3.8 0 1.7-.6 2.3l-5.8 5.6 1.4 8c.2.9-.2 1.7-.9 2.2-.7.5-1.6.6-2.4.2L17 "
        "27.3l-7.1 3.8c-.8.4-1.7.3-2.4-.2-.7-.5-1.1-1.3-.9-2.2l1.4-8-5.8-5.6c-.6-.6-.9-1.5-.6-2.3.3-.8 1-1.4 "
        "1.8-1.5l8-1.2 3.6-7.3c.4-.8 1.1-1.3 2-1.3z\"></path></svg></zundsicon>");
}

// Panel i is tied to its header by the id collapse-i, and to its siblings by accordion-1, which
// lets Bootstrap close the open panel when another one opens.
QString accordionMarkup()
{
    QString cards;
    // Both the plain and the data-bs- attributes are written, since Bootstrap releases differ in
    // which of them they read. The first panel starts open, so its aria-expanded is "true" and its
    // class gets " show"; the two must agree.
    for (int i = 1; i <= 3; ++i)
        cards += QStringLiteral("<div class=\"card\"><div class=\"card-header\"><a data-toggle=\"collapse\" "
                                "data-bs-toggle=\"collapse\" href=\"#collapse-%1\" role=\"button\" "
                                "aria-expanded=\"%2\" aria-controls=\"collapse-%1\">Content %1</a></div><div "
                                "id=\"collapse-%1\" class=\"collapse%3\" data-parent=\"#accordion-1\" "
                                "data-bs-parent=\"#accordion-1\"><div class=\"card-body\"><p>Content Area "
                                "%1</p></div></div></div>")
                     .arg(i)
                     .arg(i == 1 ? QStringLiteral("true") : QStringLiteral("false"))
                     .arg(i == 1 ? QStringLiteral(" show") : QString());
    return QStringLiteral("<div id=\"accordion-1\">%1</div>").arg(cards);
}

// Tab and pane refer to each other: for i = 2 the link nav-1-tab-2 opens nav-1-content-2, and the
// pane names that link as its label. A changed id pattern has to be changed in both strings.
QString tabbedMarkup()
{
    QString tabs;
    QString panes;
    for (int i = 1; i <= 3; ++i) {
        // The extra class starts with a space because it is joined directly to "zund-link"; tabs 2
        // and 3 get an empty string there.
        tabs += QStringLiteral("<li class=\"nav-item\"><a class=\"a-btn nav-link zund-link%2\" id=\"nav-1-tab-%1\" "
                               "data-bs-toggle=\"tab\" href=\"#nav-1-content-%1\" role=\"tab\" "
                               "aria-controls=\"nav-1-content-%1\" aria-selected=\"%3\" "
                               "zunds-custom-data-attributes=\"data-bs-toggle role aria-controls aria-selected\">"
                               "Content %1</a></li>")
                    .arg(i)
                    .arg(i == 1 ? QStringLiteral(" active") : QString())
                    .arg(i == 1 ? QStringLiteral("true") : QStringLiteral("false"));
        // The first pane needs "show" as well as "active": a fading pane with only the latter
        // would be laid out but stay transparent.
        panes += QStringLiteral("<div class=\"tab-pane fade%2\" id=\"nav-1-content-%1\" role=\"tabpanel\" "
                                "aria-labelledby=\"nav-1-tab-%1\" zunds-custom-data-attributes=\"role "
                                "aria-labelledby\"><p>Tabbed content area %1</p></div>")
                     .arg(i)
                     .arg(i == 1 ? QStringLiteral(" show active") : QString());
    }
    return QStringLiteral("<ul class=\"nav nav-tabs\" id=\"nav-1-tab\" role=\"tablist\" "
                          "zunds-custom-data-attributes=\"role\">%1</ul><div class=\"tab-content\">%2</div>")
        .arg(tabs, panes);
}

// One arg() call replaces both places, so the opening and closing tags cannot differ. HTML defines
// headings only for n from 1 to 6.
QString heading(int n)
{
    return QStringLiteral("<h%1>Heading content</h%1>").arg(n);
}

// Needs n from 1 to 6, as n - 1 indexes the word list unchecked. For n = 2 it begins "heading two,
// text, heading 2, header 2, h2", so the number is found as a word or a digit.
QString headingKeywords(int n)
{
    static const char *words[] = {"one", "two", "three", "four", "five", "six"};
    return QStringLiteral("heading %1, text, heading %2, header %2, h%2, title, writing, words")
        .arg(QLatin1String(words[n - 1]))
        .arg(n);
}

// The cells are empty and carry no width, so Bootstrap shares the row equally between them. A
// count of 0 gives a row without cells.
QString rowMarkup(int columns)
{
    QString cols;
    for (int i = 0; i < columns; ++i)
        cols += QStringLiteral("<div class=\"col\"></div>");
    return QStringLiteral("<div class=\"row\">%1</div>").arg(cols);
}

} // namespace

// The table is built on the first call and kept for the life of the program; callers get a
// reference to that one list. Row order matters, since the library adds rows to their categories
// in this order. The fields are positional: title, category, action, thumbnail, markup,
// description, keywords.
const QList<CoreFesk> &coreFeskTable()
{
    static const QList<CoreFesk> table = [] {
        // Descriptions that several rows use are held once here. They reach the rows as plain text
        // with literal angle brackets, not as escaped HTML.
        const QString headingDesc = QStringLiteral(
            "The <h1> to <h6> tags are used to define HTML headings. <h1> is the most important and <h6> the least.");
        const QString input = QStringLiteral("The <input> tag specifies an input field where the user can enter data.");
        const QString textarea = QStringLiteral("The <textarea> tag defines a multi-line text input control.");
        const QString layout = QStringLiteral("A layout component with a distinct visual style.");
        const QString device = QStringLiteral("A presentation component used for displaying screen shots.");
        const QString list = QStringLiteral("The <ul> tag defines an unordered list.");
        const QString formsInput = QStringLiteral("An input component most commonly used in forms.");
        const QString linkDesc = QStringLiteral("Allow a user to invoke an interaction such as navigating to another page.");
        QList<CoreFesk> t;
        // Each pass makes one heading: n = 2 gives the title "Heading 2", action "1,2" and
        // thumbnail "h2-ob-mini". The action is also the key under which a favourite is stored, so
        // it must be unique in the table, and changing one loses the favourites saved under it.
        for (int n = 1; n <= 6; ++n)
            t << CoreFesk{QStringLiteral("Heading %1").arg(n), QStringLiteral("text"), QStringLiteral("1,%1").arg(n),
                          QStringLiteral("h%1-ob-mini").arg(n), heading(n), headingDesc, headingKeywords(n)};
        t << CoreFesk{"Paragraph", "text", "1,7", "paragraph-ob-mini", QString::fromLatin1(kParagraph),
                      "The <p> tag defines a paragraph, commonly used to add blocks of text content to pages.",
                      "paragraph, text, writing, words"};
        // Joins two existing pieces with a line break, so a change to the level 3 heading or the
        // sample paragraph shows up here as well.
        t << CoreFesk{"Heading & Paragraph", "text", "3,3", "text-zund-ob-mini",
                      heading(3) + QLatin1Char('\n') + QString::fromLatin1(kParagraph),
                      "A heading and paragraph are a combined set of text components.",
                      "heading and paragraph,heading & paragraph, text, header, writing, words"};
        // Empty braces in the markup place mean that the component has no plain HTML form; the
        // library then leaves it out on code pages and lists it on design pages only.
        t << CoreFesk{"Icon & Paragraph", "text", "4,0", "icon-text-zund-ob-mini", {},
                      "A heading and paragraph are a combined set of text components with the addition of an icon.",
                      "icon heading and paragraph, icon heading & paragraph, text, header"};
        t << CoreFesk{"Icon Heading", "text", "2,0", "icon-h-ob-mini", {}, "A heading with the addition of an icon.",
                      "icon, heading, text, header"};
        t << CoreFesk{"Blockquote Left", "text", "5,1", "backqoute-ob-mini", {},
                      "A blockquote left is a text component with a distinct style aligned to the left.",
                      "blockquote left, text"};
        t << CoreFesk{"Blockquote Right", "text", "5,2", "backqoute-right-ob-mini", {},
                      "A blockquote right is a text component with a distinct style aligned to the right.",
                      "blockquote right, text"};
        // The {app-placeholders} marker is stored as literal text, here and in the video and
        // carousel markup.
        t << CoreFesk{"Image", "media", "6,1", "image-ob-mini",
                      "<img src=\"{app-placeholders}/img/placeholder-image.png\">",
                      "The <img> tag is used to embed an image in an HTML page.",
                      "image, media, img, picture, photo, graphic"};
        t << CoreFesk{"Round Image", "media", "6,2", "image-round-ob-mini", {},
                      "An <img> tag with an additional class to make it circular.",
                      "round image, image, media, img, picture, photo, graphic"};
        // The last field widens the search: "youtube" finds this row although neither its title
        // nor its markup contains the word.
        t << CoreFesk{"Video", "media", "6,3", "video-ob-mini",
                      "<video controls><source src=\"{app-placeholders}/video/video-placeholder.mp4\" "
                      "type=\"video/mp4\">Your browser does not support the video tag.</video>",
                      "The <video> tag is used to embed video content in a document, such as a movie clip or other "
                      "video streams.",
                      "video, media, movie, film, player, vimeo, youtube"};
        // Actions are compared as whole strings and not as numbers, so "6,10" and the image's
        // "6,1" are different favourites.
        t << CoreFesk{"Masonry Gallery", "media", "6,10", "masonry-ob-mini", {},
                      "A collection of images arranged in a masonry layout.", "image,masonry,gallery, img"};
        // The helper runs once, while the table is being built; later readers share the finished
        // string.
        t << CoreFesk{"Carousel", "media", "6,6", "carousel-ob-mini", carouselMarkup(),
                      "A carousel is a component for cycling through images.",
                      "carousel, image, media, slideshow, slider, img"};
        t << CoreFesk{"Text Carousel", "media", "6,7", "carousel-text-ob-mini", {},
                      "A carousel is a component for cycling through content.",
                      "carousel, text, media, slideshow, slider"};
        t << CoreFesk{"Quote Carousel", "media", "6,8", "carousel-quote-ob-mini", {},
                      "A carousel is a component for cycling through content.",
                      "carousel, text, media, slideshow, slider, quote, testimonial"};
        t << CoreFesk{"Icon", "media", "6,4", "icon-ob-mini", iconMarkup(),
                      "An icon is a representative symbol used to help communicate a visual message.",
                      "icon, symbol, svg, vector"};
        // A search for "button" shows how the built-in rows rank when none is a favourite: this
        // one is first as an exact title, X Button follows because its title contains the word,
        // and Dropdown is last, matched by keyword only.
        t << CoreFesk{"Button", "call to", "7,1", "button-ob-mini", "<button type=\"button\">Button</button>",
                      linkDesc, "button"};
        t << CoreFesk{"Dropdown", "call to", "7,2", "dropdown-ob-mini", {},
                      "A drop-down button provides a list of items with individual interaction types.",
                      "button, dropdown, menu, submenu"};
        t << CoreFesk{"X Button", "call to", "7,3", "twitter-ob-mini", {}, "Share something on Twitter.",
                      "button, social, tweet, twitter, x"};
        t << CoreFesk{"Text Link", "call to", "7,4", "link-ob-mini", "<a href=\"#\">Text Link</a>", linkDesc,
                      "text link, text, hyper-link"};
        t << CoreFesk{"Form", "forms", "8,0", "form-ob-mini", {},
                      "A <form> tag is used to create an HTML form for user input.", "form,forms,contact"};
        t << CoreFesk{"Text Field", "forms", "8,1", "field-ob-mini", "<input>", input, "form,forms,text field,input"};
        // Shares its title with the row above, so only the action tells the two apart as
        // favourites. A search for "text field" treats both as exact matches.
        t << CoreFesk{"Text Field", "forms", "8,2", "label-field-ob-mini", "<label>Label</label>\n<input>", input,
                      "form,forms,text field and label,text field & label, input"};
        t << CoreFesk{"Text Area", "forms", "8,3", "textarea-ob-mini", "<textarea rows=\"3\"></textarea>", textarea,
                      "form,forms,text area,input, textarea"};
        t << CoreFesk{"Text Area", "forms", "8,4", "label-textarea-ob-mini",
                      "<label for=\"\">Label</label>\n<textarea rows=\"3\"></textarea>", textarea,
                      "form,forms,text area,textarea,input,textarea and label,textarea & label"};
        // The selected attribute makes the third option the initial choice; without it a browser
        // would start with the first.
        t << CoreFesk{"Option Select", "forms", "8,8", "option-select-ob-mini",
                      "<select>\n<option value=\"1\">Option 1</option>\n<option value=\"2\">Option 2</option>\n"
                      "<option value=\"3\" selected>Option 3</option>\n</select>",
                      "The <option> tag defines an option in a select list.", "option, select, dropdown,form,forms"};
        t << CoreFesk{"File Select", "forms", "8,9", "file-select-ob-mini", {}, input,
                      "upload, file select, attachment, attach, form, forms"};
        t << CoreFesk{"Checkbox", "forms", "8,6", "checkbox-ob-mini",
                      "<input type=\"checkbox\"><label for=\"\">Choice one</label>", formsInput,
                      "forms,form,checkbox,check box"};
        t << CoreFesk{"Radio", "forms", "8,7", "radio-ob-mini",
                      "<input type=\"radio\"><label for=\"\">Choice one</label>", formsInput, "radio,forms,form"};
        t << CoreFesk{"Label", "forms", "8,5", "label-ob-mini", "<label for=\"\">Label</label>",
                      "The <label> tag defines a text label.", "form,forms,label"};
        t << CoreFesk{"Alert", "structure", "9,8", "alert-ob-mini", {}, layout, "alert,notifaction,message"};
        // The words run downwards to match columns = 4 - i below; reordering them would give rows
        // the wrong search terms.
        const char *counts[] = {"four", "three", "two", "one"};
        for (int i = 0; i < 4; ++i) {
            const int columns = 4 - i;
            // At i = 0 this makes "4x Column Row" with action "10,1" and four cells; at i = 3 it
            // makes "1x Column Row" with "10,4" and one cell. The action follows i and not the
            // column count, and a single column gets its own singular description.
            t << CoreFesk{QStringLiteral("%1x Column Row").arg(columns), QStringLiteral("structure"),
                          QStringLiteral("10,%1").arg(i + 1), QStringLiteral("row-x%1-ob-mini").arg(columns),
                          rowMarkup(columns),
                          columns == 1 ? QStringLiteral("A row containing 1 column.")
                                       : QStringLiteral("A row containing %1 columns.").arg(columns),
                          QStringLiteral("row, layout, %1 column, %2 column").arg(QLatin1String(counts[i])).arg(columns)};
        }
        t << CoreFesk{"Container", "structure", "10,0", "container-ob-mini", "<div></div>",
                      "The <div> tag defines a division or a section in an HTML document.", "div,container,box"};
        t << CoreFesk{"Card", "structure", "10,5", "panel-ob-mini", {}, layout, "card, layout, misc"};
        t << CoreFesk{"Card with Head", "structure", "10,6", "panel-full-ob-mini", {}, layout,
                      "card, layout, card with header, misc"};
        t << CoreFesk{"Accordion", "structure", "10,8", "accordion-ob-mini", accordionMarkup(),
                      "A vertically stacked list, which allows its content to be collapsed.", "Accordion,layout,collapse"};
        t << CoreFesk{"Tabbed Content", "structure", "10,9", "tabbed-ob-mini", tabbedMarkup(),
                      "A content area that has its content controlled by navigation tabs.", "Tab,Tabbed,content"};
        // Shares its description with List Structure but sits under text, with sample items; the
        // other sits under structure and has bare list items to be filled.
        t << CoreFesk{"List", "text", "9,10", "list-ob-mini",
                      "<ul><li><p>List Item</p></li><li><p>List Item</p></li><li><p>List Item</p></li></ul>", list,
                      "list, menu, parapgraph, text"};
        t << CoreFesk{"List Structure", "structure", "10,7", "list-structure-ob-mini", "<ul><li></li><li></li><li></li></ul>",
                      list, "list, menu, layout, misc"};
        t << CoreFesk{"Divider", "structure", "9,3", "divider-ob-mini", {}, "A layout component used to separate items.",
                      "divider,line,spacer, separator,misc"};
        t << CoreFesk{"Code Widget", "media", "9,4", "iframe-ob-mini", {}, "Add additional custom code into a page.",
                      "code, html, js, php, iframe, misc"};
        // None of the five device rows has markup, so on a code page the built-in table adds
        // nothing to this category and the arrow keys step over it if it stays empty.
        t << CoreFesk{"Phone", "devices", "11,1", "device-phone-ob-mini", {}, device, "devices,phone,iphone"};
        t << CoreFesk{"Tablet", "devices", "11,2", "device-tablet-ob-mini", {}, device, "devices,tablet,ipad"};
        t << CoreFesk{"Watch", "devices", "11,3", "device-watch-ob-mini", {}, device, "devices,watch"};
        t << CoreFesk{"Laptop", "devices", "11,4", "device-laptop-ob-mini", {}, device,
                      "devices,laptop,mbp,book,pro,macbook"};
        t << CoreFesk{"Desktop", "devices", "11,5", "device-desktop-ob-mini", {}, device,
                      "devices,imac,computer,screen,monitor,desktop"};
        // The only built-in row under misc, and it has no markup either, so that category too gets
        // nothing from the table on a code page.
        t << CoreFesk{"Disqus Widget", "misc", "9,5", "disqus-comments-ob-mini", {},
                      "Adds discussions / commenting functionality.", "disqus,comments,blog,cms"};
        // Comes after Text Link in its category although its action starts with 9: the position in
        // the table decides, not the action.
        t << CoreFesk{"Navigation", "call to", "9,9", "nav-ob-mini", {}, "A collection of links used to navigate a site.",
                      "navigation,menu,list"};
        // preload="none" asks the browser not to fetch the sound before it is played.
        t << CoreFesk{"Audio Player", "media", "6,9", "audio-player-ob-mini",
                      "<audio controls preload=\"none\"><source src=\"\" type=\"audio/mpeg\">Your browser does not "
                      "support the audio element.</audio>",
                      "The <audio> tag is used to embed sound content in a document, such as music or other audio "
                      "streams.",
                      "music,audio,mp3,song"};
        t << CoreFesk{"Modal", "structure", "10,10", "modal-ob-mini", {},
                      "A popup overlay container that can be displayed via a user interaction.", "modal,popup,popover"};
        t << CoreFesk{"Grid", "structure", "10,11", "grid-ob-mini", {}, "A CSS Grid Container.",
                      "grid, css grid, container, layout"};
        // Handing the finished list to the static constant ends the only phase in which rows can
        // be added.
        return t;
    }();
    return table;
}

} // namespace zunds
