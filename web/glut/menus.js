/**
 * GLUT's pop-up menus as a menu of the page. glutCreateMenu,
 * glutAddMenuEntry, glutAddSubMenu and glutAttachMenu keep the menus as
 * data; the button a menu is attached to opens it at the pointer as a
 * list of menuitem elements, with submenus beside their entries. A chosen
 * entry closes the menu and calls its menu's handler with the entry's
 * value. While a menu is open it takes every press and every key: a press
 * outside it, or Escape at its first level, closes it with no choice. The
 * keyboard works it as the WAI-ARIA menu pattern does (arrows, Home, End,
 * Enter, Space, Escape); Shift+F10 or the context-menu key opens it from
 * the canvas, and the focus goes back where it was when it closes. A menu
 * opened by a finger (or on a touch screen) has entries a finger can hit.
 */
mergeInto(LibraryManager.library, {
  $TriangladeMenus__deps: ['$callUserCallback', '$TriangladeWindow', '$TriangladeSteps'],
  $TriangladeMenus: {
    menus: [null], // menu identifiers start at 1
    current: 0,
    attached: {}, // button -> menu
    levels: [], // the open menus, first level first: {menu, element, items, active}
    returnFocus: null,
    pointerMoved: false,
    openedAt: null,
    lastPointer: null,
    byTouch: false,
    // Set by a press that closed the menu, for the click that follows it.
    swallowClick: false,

    opensOn: function(button) {
      return TriangladeMenus.attached[button] !== undefined;
    },

    isOpen: function() {
      return TriangladeMenus.levels.length > 0;
    },

    inside: function(node) {
      return TriangladeMenus.levels.some(function(level) { return level.element.contains(node); });
    },

    // Opens the menu attached to the button with its top-left corner at the
    // client position, moved in where it would leave the page.
    openAt: function(button, clientX, clientY, byKeyboard, byTouch) {
      TriangladeMenus.closeAll(false);
      TriangladeMenus.byTouch = Boolean(byTouch);
      TriangladeMenus.returnFocus = document.activeElement;
      TriangladeMenus.pointerMoved = false;
      TriangladeMenus.openedAt = {x: clientX, y: clientY};
      var level = TriangladeMenus.openLevel(TriangladeMenus.attached[button], clientX, clientY, null);
      level.element.focus({preventScroll: true});
      if (byKeyboard) TriangladeMenus.activate(0, 0);
    },

    openLevel: function(menu, left, top, besideItem) {
      var element = document.createElement('div');
      element.className = TriangladeMenus.byTouch ? 'glut-menu glut-menu-touch' : 'glut-menu';
      element.setAttribute('role', 'menu');
      element.tabIndex = -1;
      var items = TriangladeMenus.menus[menu].entries.map(function(entry, index) {
        var item = document.createElement('div');
        item.className = 'glut-menu-item';
        item.setAttribute('role', 'menuitem');
        item.tabIndex = -1;
        item.textContent = entry.label;
        if (entry.submenu) {
          item.setAttribute('aria-haspopup', 'menu');
          item.setAttribute('aria-expanded', 'false');
        }
        element.appendChild(item);
        return item;
      });
      var depth = TriangladeMenus.levels.length;
      if (besideItem) element.setAttribute('aria-label', besideItem.textContent);
      element.addEventListener('mouseover', function(event) {
        var index = items.indexOf(event.target.closest('.glut-menu-item'));
        if (index >= 0) TriangladeMenus.hover(depth, index);
      });
      element.addEventListener('click', function(event) {
        var index = items.indexOf(event.target.closest('.glut-menu-item'));
        if (index >= 0 && event.button == 0) TriangladeMenus.enter(depth, index, false);
      });
      element.addEventListener('mouseup', function(event) {
        // A right press held from the opening and released on an entry
        // chooses it, as on the desktop.
        var index = items.indexOf(event.target.closest('.glut-menu-item'));
        if (index >= 0 && event.button == 2 && TriangladeMenus.pointerMoved) TriangladeMenus.enter(depth, index, false);
      });
      // In the window's part of the page (its landmark), where a reader of
      // the page finds it beside the drawing.
      var region = Module['canvas'].closest('main, [role="main"]') || document.body;
      region.appendChild(element);
      var level = {menu: menu, element: element, items: items, active: -1};
      TriangladeMenus.levels.push(level);
      TriangladeMenus.place(element, left, top, besideItem);
      return level;
    },

    // Inside the page: a menu that would cross the right or bottom edge
    // opens to the left of or above the pointer instead, as desktop pop-ups
    // do (a submenu goes to the left of its parent), and never beyond the
    // page's top-left corner. A submenu with room on neither side of its
    // parent (a narrow phone) opens under its entry, or over it, but never
    // on it: the tap that opened it would land on the submenu.
    place: function(element, left, top, besideItem) {
      var pageWidth = document.documentElement.clientWidth;
      var pageHeight = document.documentElement.clientHeight;
      var width = element.offsetWidth;
      var height = element.offsetHeight;
      if (besideItem) {
        var parent = besideItem.parentNode.getBoundingClientRect();
        var entry = besideItem.getBoundingClientRect();
        left = parent.right;
        top = entry.top - (element.firstChild ? element.firstChild.offsetTop : 0);
        if (left + width > pageWidth) left = parent.left - width;
        if (left < 0) {
          left = parent.left;
          top = entry.bottom + height <= pageHeight ? entry.bottom : entry.top - height;
        }
      } else {
        if (left + width > pageWidth) left -= width;
        if (top + height > pageHeight) top -= height;
      }
      left = Math.max(0, Math.min(left, pageWidth - width));
      top = Math.max(0, Math.min(top, pageHeight - height));
      element.style.left = left + 'px';
      element.style.top = top + 'px';
    },

    activate: function(depth, index) {
      var level = TriangladeMenus.levels[depth];
      level.items.forEach(function(item, i) { item.classList.toggle('active', i == index); });
      level.active = index;
      level.items[index].focus({preventScroll: true});
    },

    entryOf: function(depth, index) {
      return TriangladeMenus.menus[TriangladeMenus.levels[depth].menu].entries[index];
    },

    closeFrom: function(depth) {
      while (TriangladeMenus.levels.length > depth) {
        var level = TriangladeMenus.levels.pop();
        level.element.remove();
        var parent = TriangladeMenus.levels[TriangladeMenus.levels.length - 1];
        if (parent && parent.active >= 0) parent.items[parent.active].setAttribute('aria-expanded', 'false');
      }
    },

    closeAll: function(restoreFocus) {
      if (!TriangladeMenus.isOpen()) return;
      TriangladeMenus.closeFrom(0);
      var back = TriangladeMenus.returnFocus;
      TriangladeMenus.returnFocus = null;
      if (restoreFocus && back && back.focus) back.focus({preventScroll: true});
    },

    openSubmenu: function(depth, index) {
      var entry = TriangladeMenus.entryOf(depth, index);
      var item = TriangladeMenus.levels[depth].items[index];
      if (TriangladeMenus.levels.length > depth + 1 && TriangladeMenus.levels[depth + 1].menu == entry.submenu) {
        return TriangladeMenus.levels[depth + 1];
      }
      TriangladeMenus.closeFrom(depth + 1);
      item.setAttribute('aria-expanded', 'true');
      return TriangladeMenus.openLevel(entry.submenu, 0, 0, item);
    },

    hover: function(depth, index) {
      if (TriangladeMenus.levels[depth].active != index) TriangladeMenus.activate(depth, index);
      if (TriangladeMenus.entryOf(depth, index).submenu) {
        TriangladeMenus.openSubmenu(depth, index);
      } else {
        TriangladeMenus.closeFrom(depth + 1);
      }
    },

    // Enter, Space or a click on an entry: a submenu opens (from the keyboard
    // with its first entry active); any other entry is chosen.
    enter: function(depth, index, byKeyboard) {
      var entry = TriangladeMenus.entryOf(depth, index);
      if (entry.submenu) {
        TriangladeMenus.activate(depth, index);
        TriangladeMenus.openSubmenu(depth, index);
        if (byKeyboard) TriangladeMenus.activate(depth + 1, 0);
        return;
      }
      var menuId = TriangladeMenus.levels[depth].menu;
      var path = TriangladeMenus.levels.slice(0, depth).map(function(level, d) {
        return TriangladeMenus.entryOf(d, level.active).label;
      }).concat([entry.label]);
      TriangladeMenus.closeAll(true);
      callUserCallback(function() {
        TriangladeSteps.input({verb: 'menu', path: path}, function() { TriangladeMenus.call(menuId, entry.value); });
      });
    },

    // The menu's handler with the value of one of its entries, as GLUT
    // calls it: with that menu current meanwhile.
    call: function(menuId, value) {
      var menu = TriangladeMenus.menus[menuId];
      var before = TriangladeMenus.current;
      TriangladeMenus.current = menuId;
      try {
        {{{ makeDynCall('vi', 'menu.callback') }}}(value);
      } finally {
        TriangladeMenus.current = before;
      }
    },

    onKey: function(event) {
      var menus = TriangladeMenus;
      if (!menus.isOpen()) {
        var opening = event.key == 'ContextMenu' || (event.shiftKey && event.keyCode == 0x79 /* F10 */);
        if (opening && menus.opensOn(2) && TriangladeWindow.keysForProgram()) {
          event.preventDefault();
          event.stopImmediatePropagation();
          var at = menus.keyboardOpening();
          menus.openAt(2, at.x, at.y, true);
        }
        return;
      }
      event.preventDefault();
      event.stopImmediatePropagation();
      var depth = menus.levels.length - 1;
      var level = menus.levels[depth];
      var count = level.items.length;
      switch (event.key) {
        case 'ArrowDown': menus.activate(depth, (level.active + 1) % count); break;
        case 'ArrowUp': menus.activate(depth, level.active < 0 ? count - 1 : (level.active - 1 + count) % count); break;
        case 'Home': menus.activate(depth, 0); break;
        case 'End': menus.activate(depth, count - 1); break;
        case 'ArrowRight':
          if (level.active >= 0 && menus.entryOf(depth, level.active).submenu) menus.enter(depth, level.active, true);
          break;
        case 'ArrowLeft':
        case 'Escape':
          if (depth > 0) {
            menus.closeFrom(depth);
            menus.activate(depth - 1, menus.levels[depth - 1].active);
          } else if (event.key == 'Escape') {
            menus.closeAll(true);
          }
          break;
        case 'Enter':
        case ' ':
          if (level.active >= 0) menus.enter(depth, level.active, true);
          break;
        case 'Tab': menus.closeAll(true); break;
      }
    },

    // Where a menu opened from the keyboard goes: at the pointer when it is
    // over the canvas, otherwise near the canvas's top-left corner.
    keyboardOpening: function() {
      var rect = Module['canvas'].getBoundingClientRect();
      var pointer = TriangladeMenus.lastPointer;
      if (pointer && pointer.x >= rect.left && pointer.x < rect.right && pointer.y >= rect.top && pointer.y < rect.bottom) {
        return pointer;
      }
      return {x: rect.left + 16, y: rect.top + 16};
    },

    // Presses while a menu is open: inside, the menu's own; outside, they
    // close it and go no further, not even as the click they end in (on a
    // button of the page, say).
    onPress: function(event) {
      TriangladeMenus.swallowClick = false;
      if (!TriangladeMenus.isOpen()) return;
      event.stopImmediatePropagation();
      event.preventDefault();
      if (!TriangladeMenus.inside(event.target)) {
        TriangladeMenus.closeAll(true);
        TriangladeMenus.swallowClick = true;
      }
    },

    onClick: function(event) {
      if (!TriangladeMenus.swallowClick) return;
      TriangladeMenus.swallowClick = false;
      event.stopImmediatePropagation();
      event.preventDefault();
    },

    onMove: function(event) {
      TriangladeMenus.lastPointer = {x: event.clientX, y: event.clientY};
      var from = TriangladeMenus.openedAt;
      if (from && Math.abs(event.clientX - from.x) + Math.abs(event.clientY - from.y) > 2) {
        TriangladeMenus.pointerMoved = true;
      }
    },

    install: function() {
      window.addEventListener('keydown', TriangladeMenus.onKey, true);
      window.addEventListener('mousedown', TriangladeMenus.onPress, true);
      window.addEventListener('click', TriangladeMenus.onClick, true);
      window.addEventListener('mousemove', TriangladeMenus.onMove, true);
      document.addEventListener('contextmenu', function(event) {
        if (TriangladeMenus.isOpen() || event.target == Module['canvas']) event.preventDefault();
      });
    },
  },

  glutCreateMenu__deps: ['$TriangladeMenus'],
  glutCreateMenu: function(callback) {
    TriangladeMenus.menus.push({callback: callback, entries: []});
    TriangladeMenus.current = TriangladeMenus.menus.length - 1;
    return TriangladeMenus.current;
  },

  glutAddMenuEntry__deps: ['$TriangladeMenus'],
  glutAddMenuEntry: function(label, value) {
    var menu = TriangladeMenus.menus[TriangladeMenus.current];
    if (menu) menu.entries.push({label: UTF8ToString(label), value: value, submenu: 0});
  },

  glutAddSubMenu__deps: ['$TriangladeMenus'],
  glutAddSubMenu: function(label, submenu) {
    var menu = TriangladeMenus.menus[TriangladeMenus.current];
    if (menu && TriangladeMenus.menus[submenu]) menu.entries.push({label: UTF8ToString(label), value: 0, submenu: submenu});
  },

  glutAttachMenu__deps: ['$TriangladeMenus'],
  glutAttachMenu: function(button) {
    if (TriangladeMenus.menus[TriangladeMenus.current]) TriangladeMenus.attached[button] = TriangladeMenus.current;
  },

  glutDetachMenu__deps: ['$TriangladeMenus'],
  glutDetachMenu: function(button) {
    delete TriangladeMenus.attached[button];
  },

  glutGetMenu__deps: ['$TriangladeMenus'],
  glutGetMenu: function() {
    return TriangladeMenus.current;
  },

  glutSetMenu__deps: ['$TriangladeMenus'],
  glutSetMenu: function(menu) {
    if (TriangladeMenus.menus[menu]) TriangladeMenus.current = menu;
  },
});
