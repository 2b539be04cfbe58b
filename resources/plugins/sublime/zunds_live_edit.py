"""Zunds Live Edit for Sublime Text: an adapter from the editor's API to the
live-edit client. Sublime reports no change positions: each change is told
as the one span between the view's last text and its new one, and the
view's whole text goes along."""
import threading

import sublime
import sublime_plugin

from .liveedit_client import LiveEditClient, utf16_length

client = None
# The text each view had when it was last sent, by file name.
last_text = {}


def views():
    return [v for w in sublime.windows() for v in w.views() if v.file_name()]


def doc_info(view):
    text = view.substr(sublime.Region(0, view.size()))
    return {"path": view.file_name(), "uri": view.file_name(), "languageId": "plaintext",
            "version": view.change_count(), "isDirty": view.is_dirty(), "text": text}


def utf16_to_point(text, offset):
    units = 0
    for index, char in enumerate(text):
        if units >= offset:
            return index
        units += 2 if ord(char) > 0xFFFF else 1
    return len(text)


def changed_span(old, new):
    """The one change that turns old into new, in UTF-16 units."""
    start = 0
    limit = min(len(old), len(new))
    while start < limit and old[start] == new[start]:
        start += 1
    end = 0
    while end < limit - start and old[len(old) - 1 - end] == new[len(new) - 1 - end]:
        end += 1
    return {"offset": utf16_length(old[:start]), "length": utf16_length(old[start:len(old) - end]),
            "text": new[start:len(new) - end]}


def remembered(doc):
    last_text[doc["path"]] = doc["text"]
    return doc


class Editor:
    def documents(self):
        return [remembered(doc_info(v)) for v in views()]

    def apply_edit(self, path, edits, version):
        view = next((v for v in views() if v.file_name() == path), None)
        if view is None:
            return False
        sublime.set_timeout(lambda: view.run_command("zunds_live_edit_apply", {"edits": edits}), 0)
        return True

    def reveal(self, path, offset, length):
        def show():
            view = next((v for v in views() if v.file_name() == path), None)
            if view is None or offset is None:
                return
            text = view.substr(sublime.Region(0, view.size()))
            start = utf16_to_point(text, offset)
            end = utf16_to_point(text, offset + (length or 0))
            view.sel().clear()
            view.sel().add(sublime.Region(start, end))
            view.show(start)
        sublime.set_timeout(show, 0)

    def show_message(self, text, level):
        sublime.set_timeout(lambda: sublime.status_message("Zunds: " + text), 0)

    def log(self, text):
        print("Zunds Live Edit:", text)


class ZundsLiveEditApplyCommand(sublime_plugin.TextCommand):
    def run(self, edit, edits):
        text = self.view.substr(sublime.Region(0, self.view.size()))
        for change in sorted(edits, key=lambda e: e["offset"], reverse=True):
            start = utf16_to_point(text, change["offset"])
            end = utf16_to_point(text, change["offset"] + change["length"])
            self.view.replace(edit, sublime.Region(start, end), change["text"])


class ZundsLiveEditListener(sublime_plugin.EventListener):
    def on_load(self, view):
        if client and view.file_name():
            client.did_open(remembered(doc_info(view)))

    def on_modified(self, view):
        if client and view.file_name():
            before = last_text.get(view.file_name())
            doc = remembered(doc_info(view))
            changes = [] if before is None else [changed_span(before, doc["text"])]
            client.did_change(doc, changes, True)

    def on_post_save(self, view):
        if client and view.file_name():
            client.did_save(view.file_name())

    def on_close(self, view):
        if view.file_name():
            last_text.pop(view.file_name(), None)
        if client and view.file_name():
            client.did_close(view.file_name())

    def on_activated(self, view):
        if client:
            client.did_activate(view.file_name())


def plugin_loaded():
    global client
    client = LiveEditClient(Editor())

    def keep_connected():
        if client.connect():
            client.run()
        sublime.set_timeout_async(keep_connected, 5000)

    threading.Thread(target=keep_connected, daemon=True).start()


def plugin_unloaded():
    if client:
        client.close()
