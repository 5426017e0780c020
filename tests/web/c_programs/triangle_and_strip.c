/*
 * trianglade-frame.c: a frame of Trianglade as a GLUT program.
 *
 * display() sets up the state the frame started in, then makes the frame's
 * 48 OpenGL calls in the order Trianglade made them: 2 primitives in 5
 * glBegin ... glEnd blocks, each under a comment saying what it draws.
 * Trianglade draws the newest primitive first, so primitive 1, the first one
 * made, comes last. Build and run it with
 *
 *     cc -std=c99 trianglade-frame.c -lglut -lGL && ./a.out
 *
 * (on Windows with MinGW and freeglut: gcc -std=c99 trianglade-frame.c
 * -lfreeglut -lopengl32). Escape quits.
 */
#include <GL/glut.h>
#include <stdlib.h>

/* The view as Trianglade's: the shorter side of the window spans -1 to 1
 * and the longer one keeps the drawing's proportions; depths from 0 to -10
 * show. */
static void reshape(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    const double aspect = (double)height / width;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (aspect < 1.0)
        glOrtho(-1.0 / aspect, 1.0 / aspect, -1.0, 1.0, 0.0, 10.0);
    else
        glOrtho(-1.0, 1.0, -aspect, aspect, 0.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
}

static void display(void)
{
    /* The state the frame starts in. */
    glClearColor(1, 1, 1, 1);
    glClearDepth(1);
    glPointSize(10);
    glLineWidth(5);
    glEnable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColor4f(1, 0, 0, 1);
    glLoadIdentity();

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    /* dots of triangle strip 2: 4 vertices */
    glBegin(GL_POINTS);
        glColor3d(0, 0, 0);
        glVertex3d(-0.75, -0.25, 0);
        glColor3d(0, 0, 0);
        glVertex3d(-0.75, 0.5, 0);
        glColor3d(0, 0, 0);
        glVertex3d(-0.25, -0.25, 0);
        glColor3d(0, 0, 0);
        glVertex3d(-0.25, 0.5, 0);
    glEnd();

    /* fill of triangle strip 2: 4 vertices */
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glBegin(GL_TRIANGLE_STRIP);
        glColor3d(0, 1, 0);
        glVertex3d(-0.75, -0.25, -1);
        glColor3d(0, 1, 0);
        glVertex3d(-0.75, 0.5, -1);
        glColor3d(0, 1, 0);
        glVertex3d(-0.25, -0.25, -1);
        glColor3d(0, 1, 0);
        glVertex3d(-0.25, 0.5, -1);
    glEnd();

    /* dots of triangles 1: 3 vertices */
    glBegin(GL_POINTS);
        glColor3d(0, 0, 0);
        glVertex3d(-0.5, -0.5, 0);
        glColor3d(0, 0, 0);
        glVertex3d(0.5, -0.5, 0);
        glColor3d(0, 0, 0);
        glVertex3d(0, 0.5, 0);
    glEnd();

    /* outline of triangles 1: 3 vertices */
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glBegin(GL_TRIANGLES);
        glColor3d(0, 0, 0);
        glVertex3d(-0.5, -0.5, 0);
        glColor3d(0, 0, 0);
        glVertex3d(0.5, -0.5, 0);
        glColor3d(0, 0, 0);
        glVertex3d(0, 0.5, 0);
    glEnd();

    /* fill of triangles 1: 3 vertices */
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glBegin(GL_TRIANGLES);
        glColor3d(1, 0, 0);
        glVertex3d(-0.5, -0.5, -1);
        glColor3d(1, 0, 0);
        glVertex3d(0.5, -0.5, -1);
        glColor3d(1, 0, 0);
        glVertex3d(0, 0.5, -1);
    glEnd();

    glutSwapBuffers();
}

static void keyboard(unsigned char key, int x, int y)
{
    (void)x;
    (void)y;
    if (key == 27) /* Escape */
        exit(0);
}

int main(int argc, char **argv)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
    glutInitWindowSize(512, 512);
    glutInitWindowPosition(0, 0);
    glutCreateWindow("Trianglade");
    glutReshapeFunc(reshape);
    glutDisplayFunc(display);
    glutKeyboardFunc(keyboard);
    glutMainLoop();
    return 0;
}
