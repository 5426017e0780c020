/*
 * trianglade-frame.c: a frame of Trianglade as a GLUT program.
 *
 * display() sets up the state the frame started in, then makes the frame's
 * 81 OpenGL calls in the order Trianglade made them: 1 primitive in 3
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
    glColor4f(0, 0, 1, 1);
    /* Rotate has turned the drawing 30 degrees counter-clockwise: the
     * model-view matrix, column by column. */
    static const GLfloat modelView[16] = {
        0.8660254, 0.5, 0, 0,
        -0.5, 0.8660254, 0, 0,
        0, 0, 1, 0,
        0, 0, 0, 1,
    };
    glLoadMatrixf(modelView);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    /* dots of triangle fan 1: 12 vertices */
    {
        static const GLdouble vertices[12][2] = {
            /* x, y */
            {0, 0},
            {0.7559655570517902, 0.26175575743692175},
            {0.6287098086215585, 0.4946958424557896},
            {0.4322418446945118, 0.6731767878463173},
            {0.18819005864239155, 0.7775503210906503},
            {-0.07657883841150054, 0.796326366201412},
            {-0.3329174692377139, 0.7274379414605454},
            {-0.5526065117999012, 0.5784687053906596},
            {-0.7114612545704331, 0.3658181013086496},
            {-0.7919939972803564, 0.11289600644789377},
            {-0.7853392037688632, -0.15245437030038833},
            {-0.6922294743489887, -0.4010216388706758},
        };
        glBegin(GL_POINTS);
        for (int i = 0; i < 12; ++i) {
            glColor3d(0, 0, 0);
            glVertex3d(vertices[i][0], vertices[i][1], 0);
        }
        glEnd();
    }

    /* outline of triangle fan 1: 12 vertices */
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    {
        static const GLdouble vertices[12][2] = {
            /* x, y */
            {0, 0},
            {0.7559655570517902, 0.26175575743692175},
            {0.6287098086215585, 0.4946958424557896},
            {0.4322418446945118, 0.6731767878463173},
            {0.18819005864239155, 0.7775503210906503},
            {-0.07657883841150054, 0.796326366201412},
            {-0.3329174692377139, 0.7274379414605454},
            {-0.5526065117999012, 0.5784687053906596},
            {-0.7114612545704331, 0.3658181013086496},
            {-0.7919939972803564, 0.11289600644789377},
            {-0.7853392037688632, -0.15245437030038833},
            {-0.6922294743489887, -0.4010216388706758},
        };
        glBegin(GL_TRIANGLE_FAN);
        for (int i = 0; i < 12; ++i) {
            glColor3d(0, 0, 0);
            glVertex3d(vertices[i][0], vertices[i][1], 0);
        }
        glEnd();
    }

    /* fill of triangle fan 1: 12 vertices */
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    {
        static const GLdouble vertices[12][5] = {
            /* red, green, blue, x, y */
            {1, 0, 0, 0, 0},
            {1, 0, 0, 0.7559655570517902, 0.26175575743692175},
            {1, 0, 0, 0.6287098086215585, 0.4946958424557896},
            {1, 0, 0, 0.4322418446945118, 0.6731767878463173},
            {1, 0, 0, 0.18819005864239155, 0.7775503210906503},
            {0, 1, 0, -0.07657883841150054, 0.796326366201412},
            {0, 1, 0, -0.3329174692377139, 0.7274379414605454},
            {0, 1, 0, -0.5526065117999012, 0.5784687053906596},
            {0, 1, 0, -0.7114612545704331, 0.3658181013086496},
            {0, 1, 0, -0.7919939972803564, 0.11289600644789377},
            {0, 0, 1, -0.7853392037688632, -0.15245437030038833},
            {0, 0, 1, -0.6922294743489887, -0.4010216388706758},
        };
        glBegin(GL_TRIANGLE_FAN);
        for (int i = 0; i < 12; ++i) {
            glColor3d(vertices[i][0], vertices[i][1], vertices[i][2]);
            glVertex3d(vertices[i][3], vertices[i][4], -1);
        }
        glEnd();
    }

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
