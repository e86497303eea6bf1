"""Puts soravin.html together: the page's template with the compiled core (its WebAssembly
inside, as base64), the page's script and the icon, inline, so that one file is the whole
program, and works opened from a folder or a USB stick with no server.

Usage: assemble.py TEMPLATE CORE_JS PAGE_JS ICON_PNG TITLE NAME OUTPUT
"""

import base64
import html
import re
import sys


def inline_script(path):
    with open(path, encoding="utf-8") as f:
        script = f.read()
    # Inside <script> these would end the element early, or change how it is read.
    if re.search(r"</script|<!--|<script", script, re.IGNORECASE):
        sys.exit(f"{path} holds a sequence that cannot stand inside an inline <script>")
    return script


def main():
    template, core_js, page_js, icon_png, title, name, output = sys.argv[1:]
    with open(template, encoding="utf-8") as f:
        page = f.read()
    with open(icon_png, "rb") as f:
        icon = base64.b64encode(f.read()).decode("ascii")
    values = {
        "TITLE": html.escape(title),
        "NAME": html.escape(name),
        "ICON_BASE64": icon,
        "CORE_JS": inline_script(core_js),
        "PAGE_JS": inline_script(page_js),
    }
    # One pass, so that nothing substituted is read as a placeholder again.
    page = re.sub(r"@([A-Z_0-9]+)@", lambda m: values[m.group(1)], page)
    with open(output, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)


if __name__ == "__main__":
    main()
