// The page's front end: builds the form's elements from the core's layout table, shows each
// control's state as the core hands it over, and delivers the clicks to the core's form.
'use strict';

(function () {
    const OUTPUT_BOX_NAME = 'Резултат';

    const formElement = document.getElementById('form');
    const announcer = document.getElementById('announcer');
    const dialog = document.getElementById('error');
    const dialogText = document.getElementById('error-text');

    function rgb(colour) {
        return colour ? `rgb(${colour[0]}, ${colour[1]}, ${colour[2]})` : '';
    }

    // Layout measures are twips; the page's are CSS pixels, 96 to the inch like the layout's.
    function pixels(twips, table) {
        return `${Math.round(twips / table.form.twipsPerPixel)}px`;
    }

    // After the layout's family, its metric twins (Liberation Serif, Tinos), a Times clone,
    // then serifs with Cyrillic: a machine without Times New Roman draws the texts with the
    // same metrics where it can, and in a serif with every letter where not.
    const FALLBACK_FAMILIES = '"Liberation Serif", Tinos, "TeX Gyre Termes", "DejaVu Serif", ' +
                              '"Noto Serif", "PT Serif", serif';

    function fontFamily(font) {
        return `"${font.family}", ${FALLBACK_FAMILIES}`;
    }

    function fontPixels(font) {
        return `${(font.points * 96) / 72}px`;
    }

    // A digit cell's name as a screen reader reads it, as the form gives it.
    let cellName = null;

    function makeElement(row, table) {
        switch (row.cls) {
        case 'Label': {
            const label = document.createElement('div');
            label.className = row.name === table.digitCells ? 'cell' : 'label';
            label.classList.add(row.centred ? 'centred' : 'top-left');
            label.textContent = row.text;
            if (row.name === table.digitCells) {
                label.setAttribute('role', 'button');
                label.setAttribute('aria-label', cellName(row.index, row.text));
            }
            return label;
        }
        case 'Frame': {
            const frame = document.createElement('div');
            frame.className = 'frame';
            frame.setAttribute('role', 'group');
            const line = document.createElement('div');
            line.className = 'frame-line';
            const caption = document.createElement('div');
            caption.className = 'frame-caption';
            caption.id = `${row.id}-caption`;
            caption.textContent = row.text;
            caption.style.background = rgb(row.colour);
            frame.setAttribute('aria-labelledby', caption.id);
            frame.append(line, caption);
            return frame;
        }
        case 'CommandButton': {
            const button = document.createElement('button');
            button.type = 'button';
            button.className = 'command';
            button.textContent = row.text;
            return button;
        }
        case 'TextBox': {
            // Its text comes from the control it is bound to.
            const box = document.createElement('textarea');
            box.className = 'box';
            box.readOnly = true;
            box.spellcheck = false;
            return box;
        }
        case 'ListBox': {
            const list = document.createElement('select');
            list.size = 2;
            return list;
        }
        }
        throw new Error(`no element for ${row.cls}`);
    }

    function build(table) {
        const form = table.form;
        formElement.style.width = pixels(form.clientWidth, table);
        formElement.style.height = pixels(form.clientHeight, table);
        formElement.style.background = rgb(form.colour);
        formElement.style.fontSize = fontPixels(form.font);
        formElement.style.fontFamily = fontFamily(form.font);
        dialog.style.fontFamily = fontFamily(form.font);

        const elements = new Map(); // by control name, "Label2(3)"
        const byArray = {}; // by control array name, then Index
        for (const row of table.controls) {
            const element = makeElement(row, table);
            element.id = row.id;
            element.style.left = pixels(row.left, table);
            element.style.top = pixels(row.top, table);
            element.style.width = pixels(row.width, table);
            element.style.height = pixels(row.height, table);
            // Within its container a higher stacking lies in front: of two overlapping digit
            // cells, the one with the higher index takes the shared column's clicks.
            element.style.zIndex = String(row.stacking);
            if (row.colour)
                element.style.background = rgb(row.colour);
            if (row.font.points !== form.font.points)
                element.style.fontSize = fontPixels(row.font);
            if (row.font.family !== form.font.family)
                element.style.fontFamily = fontFamily(row.font);
            element.hidden = !row.visible;
            const container = row.container === 'Form' ? formElement : elements.get(row.container);
            container.append(element);
            elements.set(row.id, element);
            (byArray[row.name] ??= [])[row.index] = element;
        }

        // The focus cycles through the controls that take it, in their tab order.
        const cycle = table.controls
            .filter((row) => row.visible && (row.cls === 'TextBox' || row.cls === 'CommandButton'))
            .sort((a, b) => a.tabIndex - b.tabIndex)
            .map((row) => elements.get(row.id));

        return {
            cells: byArray[table.digitCells],
            commands: byArray[table.commands],
            textBoxes: byArray[table.textBoxes],
            counters: byArray[table.counters],
            cycle,
        };
    }

    // A run-time error's report, in a modal dialog; once it is closed the focus goes back to
    // where it was and the form goes on.
    let focusBeforeError = null;
    function showError(report) {
        dialogText.textContent = report;
        if (!dialog.open) {
            focusBeforeError = document.activeElement;
            dialog.showModal();
        }
        document.getElementById('error-ok').focus();
    }
    document.getElementById('error-ok').addEventListener('click', () => dialog.close());
    dialog.addEventListener('close', () => {
        if (focusBeforeError && focusBeforeError.isConnected)
            focusBeforeError.focus();
        focusBeforeError = null;
    });

    // A form too large for the window is zoomed out whole, never cut off; text and edges are
    // laid out anew at the new size, so they stay sharp.
    function fit() {
        const width = parseFloat(formElement.style.width);
        const height = parseFloat(formElement.style.height);
        const scale = Math.min(1, window.innerWidth / width, window.innerHeight / height);
        formElement.style.zoom = scale < 1 ? String(scale) : '';
    }

    // A new text is shown from its start, the caret before its first character.
    function showText(box, text) {
        box.value = text;
        box.setSelectionRange(0, 0);
        box.scrollTop = 0;
    }

    function start(core) {
        cellName = core.digitCellName;
        const table = core.layout();
        const page = build(table);
        page.textBoxes[0].setAttribute('aria-label', OUTPUT_BOX_NAME);

        // Cells changed by one event, announced together once it is over.
        let changedCells = [];
        const view = {
            caption(index, text) {
                const cell = page.cells[index];
                if (cell.textContent === text)
                    return;
                cell.textContent = text;
                cell.setAttribute('aria-label', cellName(index, text));
                changedCells.push(index);
            },
            text(index, text) {
                showText(page.textBoxes[index], text);
            },
            rows(index, rows) {
                const list = page.counters[index];
                list.replaceChildren(...rows.map((row) => new Option(row)));
            },
            report: showError,
        };
        const form = new core.WebForm(view);

        function event(deliver) {
            changedCells = [];
            deliver();
            if (changedCells.length) {
                const cells = [...new Set(changedCells)].sort((a, b) => a - b);
                announcer.textContent = cells
                    .map((i) => page.cells[i].getAttribute('aria-label'))
                    .join(', ');
            }
        }

        page.textBoxes.forEach((box) => {
            showText(box, table.controls.find((row) => row.id === box.id).text);
        });
        page.cells.forEach((cell, i) => {
            cell.addEventListener('click', () => event(() => form.clickDigitCell(i)));
        });
        page.commands.forEach((button, i) => {
            button.addEventListener('click', () => event(() => form.clickCommand(i)));
        });

        // A press outside the text box and the buttons leaves the focus where it is, as a
        // click on a digit cell does in the desktop window.
        document.addEventListener('mousedown', (e) => {
            if (!dialog.open && !page.cycle.includes(e.target))
                e.preventDefault();
        });
        document.addEventListener('keydown', (e) => {
            if (e.key !== 'Tab' || e.ctrlKey || e.altKey || e.metaKey || dialog.open)
                return;
            e.preventDefault();
            const at = page.cycle.indexOf(document.activeElement);
            const step = e.shiftKey ? -1 : 1;
            const next = at < 0 ? 0 : (at + step + page.cycle.length) % page.cycle.length;
            page.cycle[next].focus();
        });

        window.addEventListener('resize', fit);
        fit();
        form.load(); // sets the cells' first digits: nothing to announce
        page.cycle[0].focus({preventScroll: true});

        // The test build's form also answers with the controls' exact state.
        if (typeof form.failAt === 'function')
            window.soravinTest = form;
        document.documentElement.dataset.ready = 'true';
        performance.mark('soravin-form-built'); // for the start-up benchmark
    }

    SoravinCore().then(start, (error) => showError(String(error)));
})();
