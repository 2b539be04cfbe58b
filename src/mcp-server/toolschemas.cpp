/*
 * Builds the description and the JSON Schema of the input for each tool from constant tables.
 * properties() turns a table into an object with one schema per row, refine() adds keywords that a
 * row cannot hold, such as enums, item schemas and limits, and objectSchema() wraps the result
 * with its required names. The public functions run that path and return a new value on each call.
 * The schemas tell a client what to send, while handlers such as manageProjectTool check arguments
 * with code of their own, so a change of names or limits has to be made in both.
 */
#include "toolschemas.h"

#include <QJsonArray>

// Names, descriptions and input schemas of the eight tools. These texts are
// all an AI client learns about the tools, so they are kept word for word.

namespace zunds::mcp {

namespace {

// One row of a property table. It holds plain pointers to string literals, so the tables are
// constant data and nothing in them has to be freed. Whatever does not fit in a row is added later
// with refine().
struct PropertyText
{
    // Used as the key in the schema's properties, and so the exact, case-sensitive name under
    // which a client sends the argument.
    const char *name;
    // Written into the schema unchanged, so it must be a JSON Schema type name. For "array" and
    // "object" it says nothing about the contents; that is added with refine().
    const char *type;
    const char *description; // nullptr: no description
};

// The actions named in the first text are also the enum that appToolText sets, so the two lists
// have to change together.
const PropertyText kAppProps[] = {
    {"action", "string",
     "App action to perform. Status checks whether Zunds is running. Launch opens Zunds if needed. Activate "
     "brings Zunds to the front. Info gets basic live app information from the running Zunds app and "
     "requires the Zunds bridge server to be running."},
    {"waitUntilReady", "boolean",
     "Optional. Used with action launch. Set true when another Zunds action should run immediately after "
     "launch. The tool will wait until the Zunds bridge server is ready before returning."},
};
// manageProjectTool copies these settings by name from two lists: seven for create and update,
// fifteen more for update alone. A row added here reaches the builder only once its name is in one
// of those lists as well, because the handler drops names it does not know without an error. The
// words "Used when action is" in each text should agree with the list that has the name.
const PropertyText kProjectProps[] = {
    {"action", "string",
     "Project action to perform. Use info, projects, recents, create, open, update, select or duplicate. "
     "Info returns the target project. Projects returns open projects. Recents returns recently opened "
     "project paths. Open requires path. Info, update, select and duplicate require id. Select changes the "
     "currently active project in Zunds. Only use select when the user explicitly asks to switch, open, "
     "show, or select a project."},
    {"path", "string", "Full file path to a Zunds project. Required when action is open."},
    {"id", "string",
     "Project ID. Required when action is info, update, select or duplicate. Use manage_zunds_project with "
     "action projects to get available ids."},
    {"projHomePageID", "string",
     "Optional project home page ID. Must be a valid page ID. Use manage_zunds_page with action pages to get "
     "available project pages. Used when action is update."},
    {"projectLang", "string",
     "Optional project language code, such as en. Used when action is create or update."},
    {"siteName", "string", "Optional site name. Used when action is create or update."},
    {"siteWebAddress", "string",
     "Optional site web address. Include the full URL with http:// or https://. Used when action is create "
     "or update."},
    {"siteAuthor", "string", "Optional site author. Used when action is create or update."},
    {"siteDesc", "string", "Optional site description. Used when action is create or update."},
    {"siteTags", "string", "Optional site keywords or tags. Used when action is update."},
    {"globalSocialCardTitle", "string", "Optional global social card title. Used when action is update."},
    {"globalSocialCardDesc", "string",
     "Optional global social card description. Used when action is update."},
    {"siteVersion", "string",
     "Optional site version, for example 1.0.2. Used when action is create or update."},
    {"projectThemeID", "string",
     "Optional project theme ID to assign to a Zunds project. Get valid theme IDs from "
     "manage_zunds_resources using action theme-list. Use the literal value \"none\" to clear the theme "
     "selection. Used when action is create or update."},
    {"analyticsTrackingCode", "string",
     "Optional analytics tracking code snippet, such as a script or tracking embed. Used when action is "
     "update."},
    {"bodyTagClasses", "string",
     "Optional space-separated CSS classes for the project body tag. Used when action is update."},
    {"activeLinkClass", "string",
     "Optional CSS class used for active links in the project. Used when action is update."},
    {"headerExtraCodeGlobal", "string",
     "Optional global head code. Code is placed before the closing </head> tag on every page. Used when "
     "action is update."},
    {"footerExtraCodeGlobal", "string",
     "Optional global footer code. Code is placed before the closing </body> tag on every page. Used when "
     "action is update."},
    {"docStartExtraCodeGlobal", "string",
     "Optional global document-start code. Code is placed before the <!doctype html> tag on every page. Used "
     "when action is update."},
    {"docEndExtraCodeGlobal", "string",
     "Optional global document-end code. Code is placed after the closing </html> tag on every page. Used "
     "when action is update."},
    {"docAdditionalCSSCode", "string",
     "Optional global CSS code. Code is added to style.css when the site is exported or published. Used when "
     "action is update."},
    {"docAdditionalJSCode", "string",
     "Optional global JavaScript code. Use this when adding site-wide JavaScript functions or reusable JS "
     "code. Do not include opening or closing <script> tags. This code is added to zunds-additional.js when "
     "the site is exported or published. Used when action is update."},
    {"wpFunctionsExtraCode", "string",
     "Optional WordPress theme functions code. Code is added to extra-functions.php when building a "
     "WordPress theme. Used when action is update."},
    {"htaccessCode", "string",
     "Optional .htaccess code. Code is added to the .htaccess file when the site is exported or published. "
     "Used when action is update."},
};
// One flat table for all page actions: identifiers first, then page details, then code, and the
// map filters at the end. Since the schema requires just the action, each text has to say which
// actions use or require the argument; there is no other place where a client learns it.
const PropertyText kPageProps[] = {
    {"action", "string",
     "Page action to perform. Use map, pages, create, select, duplicate, info or update-info. Map returns "
     "editable elements from the current standard page and supports map filters. For code pages, use info to "
     "read pageCode and update-info to edit pageCode. Pages requires projectID and returns pages belonging "
     "to that project, including inactive projects. Create requires name and creates a page in the active "
     "project. Select and duplicate require pageID. Only use select when the user explicitly asks to switch, "
     "open, show or select a page. Info requires pageID and projectID to retrieve page details. Update-info "
     "requires pageID, projectID and at least one page detail field to update."},
    {"pageID", "string",
     "Page ID. Required for select, duplicate, info and update-info actions. Use a pageID returned by the "
     "pages action."},
    {"projectID", "string",
     "Project ID. Required for pages, info and update-info actions. Identifies the project containing the "
     "requested pages. Use manage_zunds_project with action projects to retrieve current project IDs. "
     "Project IDs may change when Zunds restarts, so always retrieve a current ID rather than relying on an "
     "ID from a previous session."},
    {"name", "string", "Page name. Required when action is create."},
    {"title", "string", "Optional page meta title. Used only with update-info."},
    {"pageDescription", "string", "Optional page meta description. Used only with create and update-info."},
    {"bodyClasses", "string",
     "Optional space-separated CSS classes for the page body tag. Used only with create and update-info. Do "
     "not include dots, hashes or CSS selectors; use class names only, for example landing-page "
     "dark-header."},
    {"keywords", "string", "Optional page meta keywords. Used only with create and update-info."},
    {"pageLang", "string", "Optional page language code, such as en, fr or de. Used only with update-info."},
    {"pageSuffix", "string",
     "Optional page file suffix. Use html, htm or php. Used only with create and update-info."},
    {"showNav", "boolean",
     "Optional flag used only with create and update-info. Set true to show the Top Global Area on this "
     "page, or false to hide it. The Top Global Area is typically used for site navigation. Requires "
     "standard page type."},
    {"showFooter", "boolean",
     "Optional flag used only with create and update-info. Set true to show the Bottom Global Area on this "
     "page, or false to hide it. The Bottom Global Area is typically used for the site footer. Requires "
     "standard page type."},
    {"excludePage", "boolean",
     "Optional flag to exclude the page from publishing/navigation if supported by Zunds. Used only with "
     "update-info."},
    {"scrollToTop", "boolean",
     "Optional flag used only with update-info. Set true to show scroll to top button, or false to hide it."},
    {"enableRobotMeta", "boolean",
     "Optional flag used only with update-info. Set true to include a robots meta tag in the page head, or "
     "false to disable it."},
    {"robotIndexPage", "boolean",
     "Optional flag used only with update-info. Set true to allow search engines to index this page, or "
     "false to request noindex."},
    {"robotFollowLinks", "boolean",
     "Optional flag used only with update-info. Set true to ask crawlers to follow links on this page, or "
     "false to request nofollow."},
    {"conicalTag", "boolean",
     "Optional flag used only with update-info. Set true to include a rel=\"canonical\" link tag for this "
     "page, or false to disable it."},
    {"socialCardTitle", "string", "Optional social card title for the page. Used only with update-info."},
    {"socialCardDesc", "string",
     "Optional social card description for the page. Used only with update-info."},
    {"customURL", "string",
     "Optional custom page URL path. Used only with create and update-info. Must be a root-relative path "
     "such as /custom/page/. Do not include http, https, a domain name, query string or hash."},
    {"pageType", "string",
     "Optional page type. Used when action is create or update-info. Use standard for a normal page or code "
     "for a code page. For create, set pageType to code when creating a code page. For update-info, pageType "
     "is required when updating pageCode or standard page code zones. Use info first to get the existing "
     "page type."},
    {"pageCode", "string",
     "Optional page code content. Used with create only when pageType is code. Used with update-info only "
     "when the existing page type is code. When updating, always use info first to get the latest original "
     "pageCode before applying changes, because code pages can be edited in external code editors and may "
     "change during chat sessions. When editing pageCode, never remove Zunds code page shortcodes such as "
     "{zunds-meta-keywords}, {zunds-meta-description}, {zunds-meta-favicon-link}, {zunds-meta-additional}, "
     "{zunds-meta-title}, {zunds-analytics}, {zunds-base-css}, {zunds-css-attachments}, "
     "{zunds-google-fonts}, {zunds-base-js}, or {zunds-js-attachments} unless the user specifically asks to "
     "remove them. Unless the user specifically requests otherwise, place any new CSS in "
     "manage_zunds_project using action update with docAdditionalCSSCode, and place any new JavaScript in "
     "docAdditionalJSCode instead of embedding CSS or JavaScript directly in pageCode."},
    {"docStartExtraCode", "string",
     "Optional page document-start code. Code is placed before the <!doctype html> tag on this page. Used "
     "only with update-info and only when the page type is standard."},
    {"headerExtraCode", "string",
     "Optional page head code. Code is placed before the closing </head> tag on this page. Used only with "
     "update-info and only when the page type is standard."},
    {"footerExtraCode", "string",
     "Optional page footer code. Code is placed before the closing </body> tag on this page. Used only with "
     "update-info and only when the page type is standard."},
    {"docEndExtraCode", "string",
     "Optional page document-end code. Code is placed after the closing </html> tag on this page. Used only "
     "with update-info and only when the page type is standard."},
    {"scope", "string",
     "Optional map filter. Use active-page for the current page only, or all-pages for the entire document."},
    {"kind", "string", "Optional map filter for element kind, such as button, link, heading, image or text."},
    {"tag", "string", "Optional map filter for HTML tag, such as h1, h2, h3, p, a, button or img."},
    {"hasClass", "string", "Optional map filter for CSS class."},
    {"hasAttribute", "string", "Optional map filter for attribute name."},
    {"attributeName", "string",
     "Optional map filter attribute name used with attributeEquals or attributeContains."},
    {"attributeEquals", "string", "Optional map filter for exact attribute value match."},
    {"attributeContains", "string", "Optional map filter for partial attribute value match."},
    {"textContains", "string", "Optional map filter for text content search."},
    {"titleContains", "string", "Optional map filter for title attribute search."},
    {"descendantOf", "string", "Optional map filter CSS selector for a parent/ancestor."},
};
// The four array rows get their item schemas in resourcesToolText. manageResourcesTool reads only
// the array that belongs to the action: colors for add-global-color, assets for add-asset,
// assetIDs for view-assets and classes for the two class actions.
const PropertyText kResourcesProps[] = {
    {"action", "string",
     "Resource action to perform. Use global-color-list, add-global-color, class-list, add-project-class, "
     "update-project-class, asset-list, view-assets, add-asset, interaction-list, theme-list or "
     "animation-list. Add-global-color requires a colors array containing one or more objects with name and "
     "color. Add-asset requires an assets array containing one or more objects with name and url. "
     "View-assets requires an assetIDs array containing one or more asset IDs obtained from asset-list."},
    {"projectID", "string",
     "Project ID. Required for all resource actions. Use manage_zunds_project with action projects or info "
     "to get project IDs."},
    {"colors", "array",
     "Array of global colours to add. Required when action is add-global-color. Each item must include name "
     "and color."},
    {"assets", "array",
     "Array of assets to add to Zunds. Each asset requires a name and exactly one source: url (downloadable "
     "asset), data (Base64-encoded image), or path (absolute local filesystem path).Use path instead of "
     "file:// URLs."},
    {"assetIDs", "array",
     "Array of asset IDs to view. Required when action is view-assets. Use asset-list to obtain valid asset "
     "IDs. Only the specified assets will be returned. An empty array returns no assets."},
    {"classes", "array",
     "Classes to add or update. Required for add-project-class and update-project-class."},
};
// Both members are required in the schema, and colorsPayload refuses an item in which either is
// empty. Whether the value is a proper CSS colour is not tested there.
const PropertyText kColorItemProps[] = {
    {"name", "string", "Global colour name."},
    {"color", "string",
     "Global colour value. Use a valid CSS colour value such as #bc10ff, rgb(188, 16, 255), or rgba(188, 16, "
     "255, 1)."},
};
// Only the name is required in the schema. That exactly one of url, path and data must be given,
// and that data needs a mimeType, is stated in the texts and enforced by assetEntry.
const PropertyText kAssetItemProps[] = {
    {"name", "string", "Asset filename, including its extension, such as updated-image.png."},
    {"url", "string",
     "Direct downloadable asset URL. Supported extensions: jpg, jpeg, png, gif, svg, webp, mp3, mp4 and zip. "
     "Do not use webpage URLs."},
    {"path", "string",
     "Absolute local file path to an asset on the Mac running Zunds. Use when an AI agent has created or "
     "edited an image and saved it locally. The file must exist and be accessible to Zunds. Provide exactly "
     "one of path, url or data."},
    {"data", "string",
     "Base64-encoded image data. Use when importing an image created or edited by an AI agent. Provide the "
     "encoded image bytes without a data URL prefix."},
    {"mimeType", "string",
     "MIME type of the supplied image data, such as image/png, image/jpeg or image/webp. Required when using "
     "data."},
    {"embed", "boolean",
     "Optional. Defaults to true. When true, Zunds imports and embeds the asset in the project. When false, "
     "URL assets remain remote references. Assets supplied using data are always embedded."},
};
// Members of one class to add. classAdditionForm narrows them further: breakpoint gets an enum and
// states gets the members of the next table. The description is the one member left out of the
// required list.
const PropertyText kClassAddProps[] = {
    {"name", "string", "Class name, with or without a leading dot."},
    {"description", "string", "Optional short description explaining the purpose of the class."},
    {"breakpoint", "string", "Breakpoint at which the class rules apply."},
    {"states", "object",
     "CSS declarations grouped by state. Use normal for the base class. Values must contain CSS declarations "
     "only, without selectors or surrounding braces."},
};
// Becomes the members of states in a class to add. The same nine names form the state enum in
// classUpdateForm; a state added here alone could be set when a class is added but not be named in
// a later update.
const PropertyText kStatesProps[] = {
    {"normal", "string", "Base class declarations, such as color:red;."},
    {"hover", "string", "Declarations for the :hover state."},
    {"active", "string", "Declarations for the :active state."},
    {"focus", "string", "Declarations for the :focus state."},
    {"focus-visible", "string", "Declarations for the :focus-visible state."},
    {"focus-within", "string", "Declarations for the :focus-within state."},
    {"visited", "string", "Declarations for the :visited state."},
    {"disabled", "string", "Declarations for the :disabled state."},
    {"checked", "string", "Declarations for the :checked state."},
};
// Members of one class to update. Each entry of updates has one of two shapes, built from the four
// tables that follow: one that changes the description and one that changes a single CSS property.
const PropertyText kClassUpdateProps[] = {
    {"name", "string", "Name of the existing class to update, with or without a leading dot."},
    {"updates", "array", "Updates to apply to the existing class."},
};
// First shape of an update. The operation row has no text, so its schema begins with just a type;
// classUpdateForm then adds its members.
const PropertyText kDescriptionUpdateProps[] = {
    {"type", "string", "Updates the class description."},
    {"operation", "object", nullptr},
};
// The single member of a description update's operation. classUpdateForm requires it and refuses
// an empty string, so this shape cannot be used to clear a description.
const PropertyText kDescriptionOperationProps[] = {
    {"value", "string", "New class description."},
};
// Second shape of an update. It has the same two members as the first, and is told apart by the
// one value that classUpdateForm allows for type.
const PropertyText kPropertyUpdateProps[] = {
    {"type", "string", "Sets, replaces or removes a CSS property."},
    {"operation", "object", nullptr},
};
// One operation changes one property, in one state, at one breakpoint. To set color for both
// normal and hover takes two entries in updates.
const PropertyText kPropertyOperationProps[] = {
    {"state", "string", "Class state containing the property."},
    {"property", "string", "CSS property name, such as color or background-image."},
    {"value", "string", "CSS property value. Use an empty string to remove the property."},
    {"breakpoint", "string", "Breakpoint containing the property to update."},
};
// Serves all three section actions. manageSectionsTool reads category, search, limit and offset
// for the sections action and the rest for insert. The numbers 50 and 100 for limit stand in the
// text only: neither the schema nor that handler applies them, and the value is passed on as sent.
const PropertyText kSectionsProps[] = {
    {"action", "string",
     "Section action to perform. Use sections to list available Zunds sections, or insert to insert one or "
     "more sections into the current page. When building a page and the user requests a visual style, mood, "
     "colour palette or design direction, prefer using a suitable existing Zunds theme before applying "
     "extensive custom styling. Use manage_zunds_resources with action theme-list to inspect available "
     "themes and their descriptions, then assign the best matching theme to the project using "
     "manage_zunds_project with projectThemeID."},
    {"category", "string",
     "Optional category filter for the sections action. Use the categories action to discover available "
     "categories before requesting Zunds."},
    {"search", "string",
     "Optional search query for the sections action. Matches Zund names, keywords and descriptions. Can be "
     "combined with category."},
    {"limit", "integer",
     "Optional maximum number of Zunds to return for the sections action. Defaults to 50, maximum 100."},
    {"offset", "integer", "Optional number of matching Zunds to skip for pagination. Defaults to 0."},
    {"zunds", "array",
     "Array of sections to insert. Required when action is insert, even for a single section. Each item must "
     "include zundPath returned by the sections action. When building pages by inserting multiple Zunds, do "
     "not insert more than one navigation Zund unless the user explicitly asks for multiple navigation bars. "
     "Zunds with the keyword navigation contain a navigation bar."},
    {"insertPosition", "integer",
     "Optional default insertion position applied to all zunds that do not provide their own insertPosition. "
     "Use 0 to insert above targetID, or 1 to insert below targetID."},
    {"insertLocation", "integer",
     "Optional default insertion location applied to all zunds that do not provide their own insertLocation. "
     "Use 0 for the Top Global Area, 1 for the Dynamic Page Area, or 2 for the Bottom Global Area."},
    {"targetID", "string",
     "Optional default target section ID applied to all zunds that do not provide their own targetID."},
};
// The three placement members must keep the same names as the defaults in the table above, because
// manageSectionsTool fills in a missing one by key. A section that names its own targetID keeps it
// even when the request has one too.
const PropertyText kZundItemProps[] = {
    {"zundPath", "string",
     "Path of the Zunds section to insert. Required. Use a zundPath returned by the sections action."},
    {"insertPosition", "integer",
     "Optional insertion position for this section. Use 0 to insert above targetID, or 1 to insert below "
     "targetID."},
    {"insertLocation", "integer",
     "Optional insertion location for this section. Use 0 for the Top Global Area, 1 for the Dynamic Page "
     "Area, or 2 for the Bottom Global Area."},
    {"targetID", "string", "Optional target section ID used with insertPosition for this section."},
};
// For insert, the fesks array, targetID and insertPosition are all needed, but the elements action
// takes none of them. So the schema cannot simply require them; the texts say it and
// manageComponentsTool checks it.
const PropertyText kFeskProps[] = {
    {"action", "string",
     "Fesk action to perform. Use elements to list available Fesk elements, or insert to insert one or more "
     "Fesks into the current page."},
    {"fesks", "array",
     "Array of Fesk elements to insert. Required when action is insert, even for a single Fesk. Each item "
     "must include feskID returned by the elements action."},
    {"targetID", "string",
     "Target element ID. Required when action is insert. Use a targetID from manage_zunds_page action map. "
     "For insertPosition 0 or 1, the target's supportedEdits must include insert-fesk-adjacent. For "
     "insertPosition 2, supportedEdits must include insert-fesk-inside."},
    {"insertPosition", "integer",
     "Insertion position. Required when action is insert. Use 0 to insert above targetID or 1 to insert "
     "below targetID only when supportedEdits includes insert-fesk-adjacent. Use 2 to insert inside targetID "
     "only when supportedEdits includes insert-fesk-inside."},
};
// Placement is missing here on purpose of the request format: all elements of one call share the
// request's targetID and insertPosition.
const PropertyText kFeskItemProps[] = {
    {"feskID", "string",
     "Fesk element ID to insert. Required. Use a feskID returned by the elements action."},
};
// Besides targetIDs there is one row for each edit that updateTargetElementTool collects. The type
// must agree with the lambda that reads the argument there: string with text, object with map,
// array with list and boolean with flag. A row without such a call would be offered to clients and
// then be ignored.
const PropertyText kUpdateProps[] = {
    {"targetIDs", "array",
     "One or more Zunds target element IDs to update. The same requested edits will be applied to each "
     "target. Only include targets that support the requested edit types."},
    {"text", "string",
     "Optional new text content. Only use this if the target element's supportedEdits includes set-text."},
    {"html", "string",
     "Optional new html content. Only use this if the target element's supportedEdits includes set-html."},
    {"setGlobalColorID", "string",
     "Optional global colour ID to assign to the target element. Get valid colour IDs from "
     "manage_zunds_resources using action global-color-list. Only use this if the target element's "
     "supportedEdits includes set-global-color-id. Do not pass raw colour values such as hex codes."},
    {"setImagePath", "string",
     "Optional asset path to assign to the target element. Must be image path from manage_zunds_resources "
     "using action asset-list. Only use this if the target element's supportedEdits includes "
     "set-image-path."},
    {"setThemeID", "string",
     "Optional theme ID to assign to the target element. Get valid theme IDs from manage_zunds_resources "
     "using action theme-list. Use the literal value \"none\" to clear the theme selection. Only use this if "
     "the target element's supportedEdits includes set-theme-id."},
    {"setAnimation", "string",
     "Optional animation preset to assign to the target element. Get valid animation presets from "
     "manage_zunds_resources using action animation-list. Use the returned preset value with setAnimation; "
     "do not apply animation presets using addClasses. Use the literal value \"none\" to clear the element's "
     "animation. Only use this if the target element's supportedEdits includes set-animation."},
    {"addClasses", "array",
     "Optional CSS classes to add. Only use this if supportedEdits includes add-class."},
    {"removeClasses", "array",
     "Optional CSS classes to remove. Only use this if supportedEdits includes remove-class."},
    {"setAttributes", "object",
     "Optional attributes to set. Only use this if supportedEdits includes set-attribute. Do not set "
     "protected Zunds attributes such as data-zundsapp-id."},
    {"removeAttributes", "array",
     "Optional attributes to remove. Only use this if supportedEdits includes remove-attribute. Do not "
     "remove protected Zunds attributes such as data-zundsapp-id."},
    {"duplicate", "boolean",
     "Optional duplicate action. Set to true to duplicate the target element. Only use this if "
     "supportedEdits includes duplicate."},
    {"delete", "boolean",
     "Optional delete action. Set to true to delete the target element. Only use this if supportedEdits "
     "includes delete."},
    {"setTextAlignment", "object",
     "Optional text alignment settings. Only use this if the target element's supportedEdits includes "
     "set-text-alignment."},
    {"setElementAlignment", "object",
     "Optional element alignment settings. Only use this if the target element's supportedEdits includes "
     "set-element-alignment."},
    {"moveElement", "object",
     "Optional move action. Moves the current target element relative to another element. Only use this if "
     "supportedEdits includes move."},
    {"setCustomInteraction", "object",
     "Optional custom interaction settings for a specific event. Only use this if the target element's "
     "supportedEdits includes set-custom-interaction."},
};
// The allowed words are given in the texts, not as enums. Besides the four breakpoints that the
// class forms accept, "current" can be used here.
const PropertyText kTextAlignmentProps[] = {
    {"direction", "string", "Text alignment direction. Use left, center, right or justify."},
    {"breakpoint", "string", "Target breakpoint. Use lg, md, sm, xs, or current for active breakpoint."},
};
// Kept apart from the text alignment table because the directions differ: justify is offered for
// text but not for elements.
const PropertyText kElementAlignmentProps[] = {
    {"direction", "string", "Element alignment direction. Use left, center, or right."},
    {"breakpoint", "string", "Target breakpoint. Use lg, md, sm, xs, or current for active breakpoint."},
};
// insertTargetID is the element to move next to. The elements that move are the ones in targetIDs,
// at the top level of the call.
const PropertyText kMoveProps[] = {
    {"insertTargetID", "string", "Target element ID to move the current element relative to."},
    {"position", "string", "Position relative to insertTargetID. Use one of: before or after."},
};
// One object holds one event, so a single call can set or clear the interaction for click or for
// mouseover, but not for both.
const PropertyText kInteractionProps[] = {
    {"event", "string", "Interaction event. Use one of: click, mouseover, or mouseleave."},
    {"interactionID", "string",
     "Custom interaction ID to assign to the specified event. Get valid interaction IDs from "
     "manage_zunds_resources using action interaction-list. Use the literal value \"none\" to clear the "
     "interaction for the specified event."},
};

// The compiler joins the adjacent literals without adding anything, so each piece needs its own
// space at the end or the words run together. The \n sequences put each action on a line of its
// own in the text that the client receives.
const char *const kAppDescription =
    "Checks, launches, activates or retrieves live information from the Zunds app.\n\nActions:\n- status: "
    "Checks whether the Zunds app is currently running.\n- launch: Opens Zunds if it is not already running. "
    "When the user asks to launch Zunds and then perform another Zunds action, set waitUntilReady to true "
    "before running project, page, section or resource actions.\n- activate: Brings the running Zunds app to "
    "the front.\n- info: Returns basic live information from the running Zunds app. The Zunds bridge server "
    "must be running for this action.";

// The list of actions is written in three places: here, in the action row of kProjectProps and in
// the checkedAction call of manageProjectTool. A new action has to be added to all of them.
const char *const kProjectDescription =
    "Gets information about, lists, creates, opens, selects, updates or duplicates Zunds projects. Use "
    "action info, projects, recents, create, open, update, select or duplicate. Info requires id and returns "
    "details about the target project. Projects returns all open projects and their IDs. Recents returns "
    "paths for recently opened projects. Create accepts project details such as siteName, siteAuthor, "
    "projectThemeID and projectLang. Update requires id and accepts project settings such as projHomePageID, "
    "siteName, siteDesc, siteTags, siteWebAddress, projectLang, projectThemeID, bodyTagClasses, "
    "activeLinkClass, globalSocialCardTitle, globalSocialCardDesc, analyticsTrackingCode, "
    "headerExtraCodeGlobal, footerExtraCodeGlobal, docStartExtraCodeGlobal, docEndExtraCodeGlobal, "
    "docAdditionalCSSCode, docAdditionalJSCode, wpFunctionsExtraCode and htaccessCode. Open requires path. "
    "Duplicate requires id. Select requires id and changes the currently active project in Zunds. Only use "
    "select when the user explicitly asks to switch, open, show, or select a project.";

// Repeats the rules on which action needs which IDs from the rows of kPageProps, since the schema
// requires only the action. A changed rule has to be reworded in both places.
const char *const kPageDescription =
    "Gets page edit maps, lists project pages, creates pages, selects pages, duplicates pages, gets page "
    "details, or updates page details in Zunds. Use action map, pages, create, select, duplicate, info or "
    "update-info. Map returns editable elements from the current page only when the page type is standard. "
    "For code pages, use info to read pageCode and update-info to edit pageCode instead of using map. Pages "
    "requires projectID and returns the available pages for that project, including inactive projects. "
    "Create requires name and creates a new page in the active Zunds project. Optionally provide pageType as "
    "standard or code. For code pages, optionally provide pageCode. Select requires pageID and changes the "
    "currently visible page in Zunds. Only use select when the user explicitly asks to switch, open, show, "
    "or select a page. Duplicate requires pageID and duplicates that page. Info requires pageID and returns "
    "details for that page. Update-info requires pageID and updates page details such as title, keywords, "
    "pageDescription, bodyClasses, pageSuffix, pageCode, docStartExtraCode, headerExtraCode, footerExtraCode "
    "and docEndExtraCode. Info and update-info require both pageID and projectID. These actions support "
    "pages belonging to inactive projects.";

// Explains the two forms of classes in words, as the schema can only offer them side by side
// without tying either to an action. The rules given here, such as an empty value removing a
// property, match the limits set in classUpdateForm.
const char *const kResourcesDescription =
    "Gets and manages project resources such as global colours, custom classes, assets and "
    "animations.\n\nAvailable actions:\n- global-color-list: Returns all global colours in the project.\n- "
    "add-global-color: Adds one or more global colours to the project.\n- class-list: Returns all custom "
    "classes in the project.\n- add-project-class: Adds one or more custom CSS classes to the project. Each "
    "class requires a name, target breakpoint and states object. The optional description should briefly "
    "explain the class's intended purpose. State values contain CSS declarations only, without a selector or "
    "surrounding braces.\n- update-project-class: Updates one or more existing custom CSS classes. Each "
    "class requires a name and an updates array. Use type description to replace the class description, or "
    "type property to set, replace or remove a CSS property for a specific state and breakpoint. Property "
    "updates require a state, property, value and breakpoint. Use an empty value string to remove a "
    "property.\n- asset-list: Returns project assets such as images.\n- view-assets: Returns project images "
    "as MCP image content for AI visual inspection. Requires an assetIDs array containing one or more asset "
    "IDs obtained from asset-list. Only the specified assets are returned. An empty array returns no assets. "
    "Visual inspection requires a vision-capable AI model and an MCP client that supports image content.\n- "
    "- add-asset: Adds one or more assets to the project using a remote URL (url), an absolute local file "
    "path (path), or Base64-encoded data (data). Each asset requires a name and exactly one source. Base64 "
    "assets also require mimeType. Supports raster images and SVG. Use path instead of file:// URLs. The "
    "optional embed property controls whether an asset is embedded.\n- interaction-list: Returns project "
    "custom interactions.\n- theme-list: Returns available themes.\n- animation-list: Returns available "
    "animation presets.";

// The page size, its maximum and the meaning of the placement numbers also stand in the rows of
// kSectionsProps, so they have to be changed in both.
const char *const kSectionsDescription =
    "Lists available Zund categories, searches available Zunds sections, or inserts one or more sections "
    "into the current page. Use action categories to discover available categories and their counts before "
    "browsing Zunds. Use action sections to retrieve Zunds, optionally filtering by category or searching "
    "names, keywords and descriptions. Results are paginated, returning 50 Zunds by default, with a maximum "
    "of 100. Use limit and offset to retrieve additional results when hasMore is true. Category and search "
    "filters can be combined. Use action insert to insert sections. Insert requires a zunds array, even for "
    "a single section. Each item must include zundPath returned by the sections action and may optionally "
    "include insertPosition, insertLocation and targetID. Use insertLocation 0 for Top Global Area, 1 for "
    "Dynamic Page Area, or 2 for Bottom Global Area. Use insertPosition 0 to insert above targetID or 1 to "
    "insert below targetID. When building pages by inserting multiple Zunds, do not insert more than one "
    "navigation Zund unless the user explicitly asks for multiple navigation bars. Zunds with the keyword "
    "navigation contain a navigation bar.";

// The three insert positions given here are the same range, 0 to 2, that manageComponentsTool
// accepts.
const char *const kFeskDescription =
    "Gets available Fesk elements or inserts one or more Fesks into the current page. Use action elements to "
    "list available Fesk elements. Use action insert to insert one or more Fesks. Insert requires a fesks "
    "array, even for a single element. Each item in fesks must include a feskID returned by the elements "
    "action. Insert also requires targetID and insertPosition. Use a targetID from manage_zunds_page action "
    "map. For insertPosition 0 or 1, the target's supportedEdits must include insert-fesk-adjacent. For "
    "insertPosition 2, the target's supportedEdits must include insert-fesk-inside. Use 0 to insert above "
    "targetID, 1 to insert below targetID, or 2 to insert inside targetID.";

// Names the two things that an update needs from a selection: the targetID to send and the edit
// types the element supports.
const char *const kSelectionDescription = "Gets the current selected element from the running Zunds app, "
                                          "including its targetID and supported edit types.";

// Sets the order of calls for a client: read the selection or the page map first, then send only
// edits that every target lists. updateTargetElementTool does not make that comparison, so the
// text asks the client to do it.
const char *const kUpdateElementDescription =
    "Updates one or more target elements in Zunds using their exposed targetIDs. Supports text, html, "
    "colors, images, classes, attributes, alignment, move, duplicate and delete, but available edits depend "
    "on each target element. Before calling this tool, use get_current_selection or manage_zunds_page with "
    "action map and check each element's supportedEdits array. Only send edits listed in supportedEdits for "
    "every target. The same requested edits are applied to all targetIDs. Zunds will reject unsupported "
    "edits.";

// Takes the table as a reference to an array, so the row count N is deduced and the tables need no
// end marker. The row {"value", "string", "New class description."} becomes "value": {"type":
// "string", "description": "New class description."}. QJsonObject keeps its keys sorted, so the
// order of the rows does not show in the schema.
template <size_t N> QJsonObject properties(const PropertyText (&rows)[N])
{
    QJsonObject result;
    for (const PropertyText &row : rows) {
        // fromLatin1 reads one byte as one character, so the tables must stay within ASCII: a
        // character stored as two bytes of UTF-8 would come out as two wrong ones.
        QJsonObject property{{QStringLiteral("type"), QString::fromLatin1(row.type)}};
        // Rows with a null description get no such key at all, rather than an empty text.
        if (row.description)
            property.insert(QStringLiteral("description"), QString::fromLatin1(row.description));
        // Insert replaces an existing key, so of two rows with the same name in one table the
        // later one would win without a warning.
        result.insert(QString::fromLatin1(row.name), property);
    }
    return result;
}

// Wraps finished properties as an object schema. The names in required are not compared with
// props: a misspelled one would demand an argument that the schema does not describe. Members
// beyond those listed stay allowed unless the result also goes through strict().
QJsonObject objectSchema(const QJsonObject &props, const QStringList &required)
{
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("object")},
                       {QStringLiteral("properties"), props},
                       {QStringLiteral("required"), QJsonArray::fromStringList(required)}};
}

// Merges extra keywords into one property schema.
void refine(QJsonObject &props, const QString &name, const QJsonObject &keywords)
{
    // This is a copy, so the changed property has to be put back at the end. A name that is not in
    // props gives an empty object here, and a misspelled one would thus add a new property without
    // a type instead of failing.
    QJsonObject property = props.value(name).toObject();
    // A keyword that the property already has is replaced, not combined: giving items twice would
    // leave the second.
    for (auto it = keywords.constBegin(); it != keywords.constEnd(); ++it)
        property.insert(it.key(), it.value());
    props.insert(name, property);
}

// Schema of a plain string. It describes the elements of the string arrays and also the values of
// setAttributes.
QJsonObject stringItems()
{
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("string")}};
}

// One list for both class forms, so that a breakpoint accepted when a class is added can also be
// named when it is updated.
QJsonArray breakpoints()
{
    return QJsonArray{QStringLiteral("lg"), QStringLiteral("md"), QStringLiteral("sm"), QStringLiteral("xs")};
}

// This and the key names below are objects built at program start, before main runs. The schema
// functions must therefore not be called from the initialisation of a global in another source
// file, where the order is not fixed.
const QJsonValue kOne(1);
// Serves both as the schema keyword and as the name of the member "type" that tells the two shapes
// of a class update apart.
const QString kType = QStringLiteral("type");
const QString kEnum = QStringLiteral("enum");
const QString kItems = QStringLiteral("items");
const QString kMinItems = QStringLiteral("minItems");
const QString kMinLength = QStringLiteral("minLength");
// With false this keyword forbids members that are not listed. With a schema as its value, as for
// setAttributes, it allows any member whose value fits that schema.
const QString kNoExtras = QStringLiteral("additionalProperties");
const QString kProperties = QStringLiteral("properties");
const QString kRequired = QStringLiteral("required");

// Closes an object schema against unknown members. It works on its own copy, so the schema passed
// in stays open. In this way a misspelled member does not fit the form instead of going unnoticed.
QJsonObject strict(QJsonObject schema)
{
    schema.insert(kNoExtras, false);
    return schema;
}

// Schema of one class to add. {"name": "btn", "breakpoint": "lg", "states": {"normal":
// "color:red;"}} fits it; the same item with an empty states object, or with an unknown state,
// does not.
QJsonObject classAdditionForm()
{
    QJsonObject states = properties(kStatesProps);
    // keys() returns a separate list, so changing states inside the loop does not disturb the
    // iteration. Every state gets the minimum length, which leaves a state to be omitted rather
    // than sent as an empty string.
    for (const QString &state : states.keys())
        refine(states, state, {{kMinLength, kOne}});
    QJsonObject props = properties(kClassAddProps);
    refine(props, QStringLiteral("name"), {{kMinLength, kOne}});
    refine(props, QStringLiteral("breakpoint"), {{kEnum, breakpoints()}});
    // Turns the plain object row into a nested form: at least one state, and none outside the
    // table. Its type and text from the row are kept, as refine() only adds keys that differ from
    // them.
    refine(props, QStringLiteral("states"),
           {{QStringLiteral("minProperties"), kOne}, {kNoExtras, false}, {kProperties, states}});
    // The description stays optional. The strict form also matters to resourcesToolText, where an
    // item must fit one of two forms and not both.
    return strict(objectSchema(
        props, {QStringLiteral("name"), QStringLiteral("breakpoint"), QStringLiteral("states")}));
}

// Schema of one class to update. It is built from the inside out: the members of each operation
// first, then the two update shapes around them, and last the class with its list of updates.
QJsonObject classUpdateForm()
{
    QJsonObject describe = properties(kDescriptionOperationProps);
    refine(describe, QStringLiteral("value"), {{kMinLength, kOne}});
    QJsonObject descriptionUpdate = properties(kDescriptionUpdateProps);
    // An enum with a single value pins this shape to type "description". As the other shape allows
    // just "property", one update cannot fit both.
    refine(descriptionUpdate, kType, {{kEnum, QJsonArray{QStringLiteral("description")}}});
    // The operation is closed and completed by hand here, since strict() and objectSchema() build
    // a whole schema and would not keep the row's place in the outer object.
    refine(descriptionUpdate, QStringLiteral("operation"),
           {{kNoExtras, false}, {kProperties, describe}, {kRequired, QJsonArray{QStringLiteral("value")}}});

    QJsonObject change = properties(kPropertyOperationProps);
    // Must name the same states as kStatesProps; the order has no meaning. In an update the state
    // is a value, so it needs an enum, whereas in a class to add it is a member name.
    refine(change, QStringLiteral("state"),
           {{kEnum, QJsonArray{QStringLiteral("normal"), QStringLiteral("hover"), QStringLiteral("active"),
                               QStringLiteral("focus"), QStringLiteral("visited"), QStringLiteral("disabled"),
                               QStringLiteral("checked"), QStringLiteral("focus-visible"),
                               QStringLiteral("focus-within")}}});
    // property and state are limited, but value is deliberately left without a minimum length: an
    // empty string is how a property is removed.
    refine(change, QStringLiteral("property"), {{kMinLength, kOne}});
    refine(change, QStringLiteral("breakpoint"), {{kEnum, breakpoints()}});
    QJsonObject propertyUpdate = properties(kPropertyUpdateProps);
    refine(propertyUpdate, kType, {{kEnum, QJsonArray{QStringLiteral("property")}}});
    // All four members are required, value included, so that a removal is spelled out. {"state":
    // "hover", "property": "color", "value": "", "breakpoint": "lg"} fits, while the same object
    // without value does not.
    refine(propertyUpdate, QStringLiteral("operation"),
           {{kNoExtras, false},
            {kProperties, change},
            {kRequired, QJsonArray{QStringLiteral("state"), QStringLiteral("property"),
                                   QStringLiteral("value"), QStringLiteral("breakpoint")}}});

    // Both shapes require the same two members. What differs is the allowed type and the inside of
    // operation.
    const QStringList updateRequired{kType, QStringLiteral("operation")};
    QJsonObject props = properties(kClassUpdateProps);
    refine(props, QStringLiteral("name"), {{kMinLength, kOne}});
    // At least one update is needed, and each must fit exactly one of the two shapes. The shapes
    // may be mixed, so one call can change the description and several properties of a class.
    refine(props, QStringLiteral("updates"),
           {{kMinItems, kOne},
            {kItems, QJsonObject{{QStringLiteral("oneOf"),
                                  QJsonArray{strict(objectSchema(descriptionUpdate, updateRequired)),
                                             strict(objectSchema(propertyUpdate, updateRequired))}}}}});
    // Requiring updates and refusing unknown members keeps this form apart from the one for
    // adding, which requires breakpoint and states instead.
    return strict(objectSchema(props, {QStringLiteral("name"), QStringLiteral("updates")}));
}

} // namespace

// Text and schema of the app tool. waitUntilReady stays optional, although its text ties it to the
// launch action.
ToolText appToolText()
{
    QJsonObject props = properties(kAppProps);
    // Here the allowed actions are part of the schema. The other tools that take an action name
    // theirs in the texts only, so an unknown action there is left for the handler to refuse.
    refine(props, QStringLiteral("action"),
           {{kEnum, QJsonArray{QStringLiteral("status"), QStringLiteral("launch"), QStringLiteral("activate"),
                               QStringLiteral("info")}}});
    return {QString::fromLatin1(kAppDescription), objectSchema(props, {QStringLiteral("action")})};
}

// Uses the table without refinement: path and id depend on the action and so are not listed as
// required. manageProjectTool checks them once it knows the action.
ToolText projectToolText()
{
    return {QString::fromLatin1(kProjectDescription),
            objectSchema(properties(kProjectProps), {QStringLiteral("action")})};
}

// Needs no refinement either, as the page arguments are plain strings and booleans without nested
// members.
ToolText pageToolText()
{
    return {QString::fromLatin1(kPageDescription),
            objectSchema(properties(kPageProps), {QStringLiteral("action")})};
}

// Adds item schemas to the four arrays of the table. The arrays themselves stay optional, because
// each belongs to particular actions, and manageResourcesTool refuses a call that lacks the one it
// needs.
ToolText resourcesToolText()
{
    QJsonObject props = properties(kResourcesProps);
    // No minimum count is set for colors, but colorsPayload refuses an empty array all the same.
    refine(props, QStringLiteral("colors"),
           {{kItems,
             objectSchema(properties(kColorItemProps), {QStringLiteral("name"), QStringLiteral("color")})}});
    // A url, path or data member is not required by the item schema, so an asset with just a name
    // fits it; assetEntry then refuses such an item with a message that names the three sources.
    refine(
        props, QStringLiteral("assets"),
        {{kMinItems, kOne}, {kItems, objectSchema(properties(kAssetItemProps), {QStringLiteral("name")})}});
    // There is no minItems here, in keeping with the text of the row and with assetIDsPayload: an
    // empty array is a permitted request that returns no assets. Only the IDs themselves must not
    // be empty.
    refine(props, QStringLiteral("assetIDs"),
           {{kItems, QJsonObject{{kType, QStringLiteral("string")},
                                 {kMinLength, kOne},
                                 {QStringLiteral("description"), QStringLiteral("Unique asset ID.")}}}});
    // Each item must fit exactly one form. An item with breakpoint and states fits the form for
    // adding; one with updates fits the other; one with just a name fits neither, and one with all
    // of them is refused by both because they are strict. The schema does not tie a form to the
    // action, so the class helpers receive whatever was sent.
    refine(props, QStringLiteral("classes"),
           {{kMinItems, kOne},
            {kItems,
             QJsonObject{{QStringLiteral("oneOf"), QJsonArray{classAdditionForm(), classUpdateForm()}}}}});
    // projectID is required next to the action because manageResourcesTool demands it for every
    // action, listings included.
    return {QString::fromLatin1(kResourcesDescription),
            objectSchema(props, {QStringLiteral("action"), QStringLiteral("projectID")})};
}

// Text and schema of the sections tool. Only the action is required, as zunds is needed for insert
// alone.
ToolText sectionsToolText()
{
    QJsonObject props = properties(kSectionsProps);
    // Each item needs just its zundPath. Placement may be left out, as the request's defaults or
    // the builder then decide it.
    refine(props, QStringLiteral("zunds"),
           {{kItems, objectSchema(properties(kZundItemProps), {QStringLiteral("zundPath")})}});
    return {QString::fromLatin1(kSectionsDescription), objectSchema(props, {QStringLiteral("action")})};
}

// Text and schema of the elements tool. Like the sections tool it requires the action alone, and
// leaves the three arguments of insert to the handler.
ToolText feskToolText()
{
    QJsonObject props = properties(kFeskProps);
    refine(props, QStringLiteral("fesks"),
           {{kItems, objectSchema(properties(kFeskItemProps), {QStringLiteral("feskID")})}});
    return {QString::fromLatin1(kFeskDescription), objectSchema(props, {QStringLiteral("action")})};
}

// The tool takes no arguments, so the schema is an object with empty properties and an empty
// required list. It is not strict, and currentSelectionTool ignores whatever is sent.
ToolText selectionToolText()
{
    return {QString::fromLatin1(kSelectionDescription), objectSchema(QJsonObject(), {})};
}

// Text and schema of the update tool. Every edit is optional in the schema; that at least one must
// be given is checked by updateTargetElementTool, which refuses a call with nothing but targetIDs.
ToolText updateElementToolText()
{
    QJsonObject props = properties(kUpdateProps);
    // These are the four arrays of the table, and all of them hold strings. A new array row has to
    // be added to this list to get an item type.
    for (const char *list : {"targetIDs", "addClasses", "removeClasses", "removeAttributes"})
        refine(props, QString::fromLatin1(list), {{kItems, stringItems()}});
    // Attribute names are free, so no members can be listed. Instead every member, whatever its
    // name, must have a string value: {"title": "Home"} fits, {"tabindex": 1} does not.
    refine(props, QStringLiteral("setAttributes"), {{kNoExtras, stringItems()}});
    // Gives an object row its members and their required names while its type and text stay. It
    // changes props through the reference, so the order of the calls below does not matter, but
    // each name must match a row of kUpdateProps.
    const auto members = [&](const char *name, const QJsonObject &inner, const QStringList &required) {
        refine(props, QString::fromLatin1(name),
               {{kProperties, inner}, {kRequired, QJsonArray::fromStringList(required)}});
    };
    members("setTextAlignment", properties(kTextAlignmentProps),
            {QStringLiteral("direction"), QStringLiteral("breakpoint")});
    members("setElementAlignment", properties(kElementAlignmentProps),
            {QStringLiteral("direction"), QStringLiteral("breakpoint")});
    // As with the other nested objects, both members are required once the object is sent, but the
    // object itself may be left out.
    members("moveElement", properties(kMoveProps),
            {QStringLiteral("insertTargetID"), QStringLiteral("position")});
    members("setCustomInteraction", properties(kInteractionProps),
            {QStringLiteral("event"), QStringLiteral("interactionID")});
    // Only targetIDs is required. The schema sets no minimum count for it; the handler refuses an
    // empty list.
    return {QString::fromLatin1(kUpdateElementDescription),
            objectSchema(props, {QStringLiteral("targetIDs")})};
}

} // namespace zunds::mcp
