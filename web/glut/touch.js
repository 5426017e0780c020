/**
 * A finger on the canvas as GLUT's mouse. A tap is a press and a release
 * of the left button where the finger came down; a long press (the finger
 * held still for half a second) opens the menu of the right button where
 * the finger is, with entries large enough to tap. A finger that wanders
 * further than a tap may, or a second finger, makes neither. While a menu
 * is open, a touch on the canvas closes it and goes no further, as a press
 * outside a menu does. The page never scrolls or zooms under a finger on
 * the canvas: its touch-action is none, and its touches are cancelled so
 * that the browser makes no mouse events, selection or callout of them.
 */
mergeInto(LibraryManager.library, {
  $TriangladeTouch__deps: ['$TriangladeWindow', '$TriangladeMenus'],
  $TriangladeTouch: {
    longPressMs: 500,
    // How far (page pixels) a finger may move and still tap or hold.
    slop: 10,
    // The finger being followed: {id, down (its pointerdown), timer}.
    gesture: null,

    cancel: function() {
      var gesture = TriangladeTouch.gesture;
      if (gesture) clearTimeout(gesture.timer);
      TriangladeTouch.gesture = null;
    },

    followed: function(event) {
      var gesture = TriangladeTouch.gesture;
      return gesture && event.pointerType == 'touch' && event.pointerId == gesture.id ? gesture : null;
    },

    onPointerDown: function(event) {
      if (event.pointerType != 'touch') return;
      event.preventDefault();
      if (!event.isPrimary || TriangladeTouch.gesture) {
        TriangladeTouch.cancel();
        return;
      }
      var canvas = TriangladeWindow.canvas();
      canvas.focus({preventScroll: true, focusVisible: false});
      if (TriangladeMenus.isOpen()) {
        TriangladeMenus.closeAll(true);
        return;
      }
      var gesture = {id: event.pointerId, down: event, timer: 0};
      gesture.timer = setTimeout(function() {
        if (TriangladeTouch.gesture !== gesture) return;
        TriangladeTouch.gesture = null;
        if (TriangladeMenus.opensOn(2)) TriangladeMenus.openAt(2, event.clientX, event.clientY, false, true);
      }, TriangladeTouch.longPressMs);
      TriangladeTouch.gesture = gesture;
    },

    onPointerMove: function(event) {
      var gesture = TriangladeTouch.followed(event);
      if (!gesture) return;
      var dx = event.clientX - gesture.down.clientX;
      var dy = event.clientY - gesture.down.clientY;
      if (dx * dx + dy * dy > TriangladeTouch.slop * TriangladeTouch.slop) TriangladeTouch.cancel();
    },

    // The finger lifted before the long press: a click where it came down.
    onPointerUp: function(event) {
      var gesture = TriangladeTouch.followed(event);
      if (!gesture) return;
      TriangladeTouch.cancel();
      TriangladeWindow.callMouse(0, 0 /* GLUT_DOWN */, gesture.down);
      TriangladeWindow.callMouse(0, 1 /* GLUT_UP */, gesture.down);
    },

    install: function() {
      var canvas = TriangladeWindow.canvas();
      canvas.addEventListener('pointerdown', TriangladeTouch.onPointerDown);
      canvas.addEventListener('pointermove', TriangladeTouch.onPointerMove);
      canvas.addEventListener('pointerup', TriangladeTouch.onPointerUp);
      canvas.addEventListener('pointercancel', function(event) {
        if (TriangladeTouch.followed(event)) TriangladeTouch.cancel();
      });
      canvas.addEventListener('touchstart', function(event) { event.preventDefault(); }, {passive: false});
    },
  },
});
